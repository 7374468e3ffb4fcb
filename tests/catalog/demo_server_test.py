#!/usr/bin/env python3
"""The demo catalogue server: what it serves, and that it ends with its test."""
import http.client
import json
import subprocess
import sys
import threading
import unittest

SERVER = sys.argv.pop(1) if len(sys.argv) > 1 else "tools/demo-server"


class DemoServer:
    def __init__(self, *args):
        self.process = subprocess.Popen([sys.executable, SERVER, "--port", "0", *args],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        word, port = self.process.stdout.readline().decode().split()
        assert word == "PORT", word
        self.port = int(port)

    def get(self, path, method="GET", headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        connection.request(method, path, headers=headers or {})
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def stop(self):
        """Closing its input ends it; it must not outlive the test."""
        self.process.stdin.close()
        return self.process.wait(timeout=10)


def catalogue_values(text):
    """{section: {key: value}} of an INI text, first value of a key wins."""
    sections, current = {}, None
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            current = sections.setdefault(line[1:-1], {})
        elif current is not None and "=" in line:
            key, value = line.split("=", 1)
            current.setdefault(key.strip(), value.strip())
    return sections


class DemoServerTest(unittest.TestCase):
    def setUp(self):
        self.server = DemoServer("--image-size", "100000")

    def tearDown(self):
        self.assertEqual(self.server.stop(), 0)

    def test_catalogue_is_gbk_and_names_its_own_images(self):
        response, body = self.server.get("//config.txt")
        self.assertEqual(response.status, 200)
        values = catalogue_values(body.decode("gbk"))  # strict: every byte is GBK
        names = values["list"]["list"].split("|")
        self.assertEqual(names, ["win7_x64", "win10_x64", "win11_x64", "winxp_sp3", "win10纯净版"])
        for name in names:
            entry = values[name]
            self.assertTrue(entry["name"] and entry["Reference"] and entry["Date"] and entry["Volume"])
            self.assertRegex(entry["http"], rf"^http://127\.0\.0\.1:{self.server.port}/images/\w+\.gho$")
            response, _ = self.server.get(entry["http"].split(str(self.server.port), 1)[1], "HEAD")
            self.assertEqual(response.status, 200, name)
        self.assertIn("旗舰版", values["win7_x64"]["name"])

    def test_images_answer_head_and_ranges(self):
        response, whole = self.server.get("/images/win10_x64.gho")
        self.assertEqual((response.status, len(whole)), (200, 100000))
        response, _ = self.server.get("/images/win10_x64.gho", "HEAD")
        self.assertEqual(response.getheader("Content-Length"), "100000")
        self.assertEqual(response.getheader("Accept-Ranges"), "bytes")
        response, part = self.server.get("/images/win10_x64.gho", headers={"Range": "bytes=99990-"})
        self.assertEqual(response.status, 206)
        self.assertEqual(response.getheader("Content-Range"), "bytes 99990-99999/100000")
        self.assertEqual(part, whole[99990:])
        response, _ = self.server.get("/images/win10_x64.gho", headers={"Range": "bytes=100000-"})
        self.assertEqual(response.status, 416)
        _, other = self.server.get("/images/win7_x64.gho")
        self.assertNotEqual(other, whole)
        response, _ = self.server.get("/images/unknown.gho")
        self.assertEqual(response.status, 404)

    def test_pages_and_test_endpoints(self):
        for page in ["/", "/software.html", "/guide.html", "/share.html"]:
            response, body = self.server.get(page)
            self.assertEqual(response.status, 200, page)
            self.assertIn(b"<title>", body)
        response, body = self.server.get("/_test/cookies?a=1&b=2", headers={"Cookie": "z=9"})
        self.assertEqual(response.headers.get_all("Set-Cookie"), ["a=1; Path=/", "b=2"])
        self.assertEqual(body, b"cookie: z=9")
        response, _ = self.server.get("/_test/redirect?to=/guide.html")
        self.assertEqual((response.status, response.getheader("Location")), (302, "/guide.html"))
        response, body = self.server.get("/nothing")
        self.assertEqual(response.status, 404)


class ImageStatsTest(unittest.TestCase):
    def test_counts_requests_and_the_most_served_at_once(self):
        server = DemoServer("--image-size", "100000", "--rate", "100000")
        try:
            halves = ["bytes=0-49999", "bytes=50000-"]
            bodies = {}
            fetches = [threading.Thread(target=lambda r=r: bodies.update({r: server.get("/images/win7_x64.gho",
                                                                                         headers={"Range": r})[1]}))
                       for r in halves]
            for fetch in fetches:
                fetch.start()
            for fetch in fetches:
                fetch.join()
            _, whole = server.get("/images/win7_x64.gho")
            self.assertEqual(bodies[halves[0]] + bodies[halves[1]], whole)
            _, body = server.get("/_test/image-stats")
            stats = json.loads(body)
            self.assertEqual(stats["win7_x64"], {"requests": 3, "most_at_once": 2})
            self.assertEqual(stats["win10_x64"], {"requests": 0, "most_at_once": 0})
        finally:
            self.assertEqual(server.stop(), 0)


class GeneratedCatalogueTest(unittest.TestCase):
    def test_entries_option_serves_that_many_images(self):
        server = DemoServer("--entries", "1000", "--image-size", "16")
        try:
            _, body = server.get("/config.txt")
            values = catalogue_values(body.decode("gbk"))
            names = values["list"]["list"].split("|")
            self.assertEqual(len(names), 1000)
            self.assertEqual(values[names[-1]]["http"], f"http://127.0.0.1:{server.port}/images/{names[-1]}.gho")
            response, _ = server.get(f"/images/{names[-1]}.gho")
            self.assertEqual(response.status, 200)
        finally:
            self.assertEqual(server.stop(), 0)


if __name__ == "__main__":
    unittest.main()
