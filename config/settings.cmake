# Build-time settings: the values the program leaves to whoever builds and ships it.
# Override any of them on the command line, e.g.
#   cmake --preset win32 -DKORVANE_SERVER_BASE_URL=https://images.example.com/
# The defaults make the local demo work: the demo catalogue server listens on
# 127.0.0.1:8808 (tools/demo-server).

# Stored scrambled in the program; only the scrambled form is compiled in.
set(KORVANE_SERVER_BASE_URL "http://127.0.0.1:8808/" CACHE STRING "Server base address: config.txt is fetched from here; opened as the official site")
set(KORVANE_DISPLAY_NAME "Korvane一键装机" CACHE STRING "Display name: desktop shortcut, tray tip")
set(KORVANE_BOOT_ENTRY_TITLE "Korvane一键装机" CACHE STRING "Title of the one-time boot-menu entry")

# Key and mask that scramble the three texts above.
set(KORVANE_UNSCRAMBLE_KEY "2026121401" CACHE STRING "Ten decimal digits")
set(KORVANE_UNSCRAMBLE_MASK "0x5A" CACHE STRING "One byte")

set(KORVANE_PROBE_HOST "127.0.0.1" CACHE STRING "Host answered by ICMP echo: the connectivity probe")
set(KORVANE_SOFTWARE_PAGE_URL "http://127.0.0.1:8808/software.html" CACHE STRING "The maker's software page")
set(KORVANE_GUIDE_PAGE_URL "http://127.0.0.1:8808/guide.html" CACHE STRING "The maker's guide page")
set(KORVANE_SHARE_URL "http://127.0.0.1:8808/share.html" CACHE STRING "Share link")
set(KORVANE_GROUP_NUMBER "000000000" CACHE STRING "Community group number shown in the footer")
set(KORVANE_ENGINE_PARTNER_NUMBER "00000000" CACHE STRING "Download engine partner number written to id.dat: eight decimal digits")

# Third-party boot payload (rdos.ima, grldr, grldr.mbr, optionally bcdedit.exe):
# a folder the packager supplies; these files are never committed.
set(KORVANE_BOOT_PAYLOAD_DIR "" CACHE PATH "Folder holding rdos.ima, grldr, grldr.mbr and optionally bcdedit.exe")

# The demo build (the win64 preset, which tools/run starts under Wine) carries
# stand-ins instead: small files that say what they are and a bcdedit.exe that
# only records its command lines, so that the demo reaches the restart
# request. The product build (win32) never sets it.
option(KORVANE_DEMO_PAYLOAD "Carry stand-ins for the boot payload and a recording bcdedit.exe (demo only)" OFF)
