/*
 * decode copies the bytes into an HGLOBAL-backed COM stream, lets GDI+ read it, and copies every
 * frame into an owned 32-bit premultiplied bitmap so the stream can be released at once. draw
 * picks a frame by index modulo the frame count and stretches it into the box, going through a
 * colour matrix for the hot and greyed looks. A Picture with no frames draws nothing.
 */
#include "platform/win32/kit/picture.h"

#include <objbase.h>

namespace korvane::win32::kit {
namespace {

// A copy that no longer needs the stream it was decoded from.
std::unique_ptr<Gdiplus::Bitmap> premultiplied_copy(Gdiplus::Image& source, int width, int height) {
  auto copy = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
  Gdiplus::Graphics graphics(copy.get());
  // SourceCopy writes the source pixels, alpha included, instead of blending them onto the new
  // bitmap's empty pixels.
  graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
  graphics.DrawImage(&source, 0, 0, width, height);
  return copy;
}

// A stream over a copy of `bytes`, positioned at its start. Built on
// CreateStreamOnHGlobal: Windows XP's shlwapi has SHCreateMemStream only as
// an ordinal.
IStream* memory_stream(std::string_view bytes) {
  IStream* stream = nullptr;
  // TRUE makes the stream free its memory when released. A short write counts as failure, and the
  // seek back to the start is needed because writing leaves the position at the end.
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return nullptr;
  ULONG written = 0;
  const LARGE_INTEGER start{};
  if (FAILED(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)) || written != bytes.size() ||
      FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr))) {
    stream->Release();
    return nullptr;
  }
  return stream;
}

}  // namespace

std::unique_ptr<Picture> Picture::decode(std::string_view bytes) {
  if (bytes.empty()) return nullptr;
  IStream* stream = memory_stream(bytes);
  if (!stream) return nullptr;
  std::unique_ptr<Picture> picture;
  {
    // The Bitmap is scoped so that it is destroyed before the stream is released.
    Gdiplus::Bitmap source(stream);
    // A zero width counts as a failed decode, so null is returned.
    if (source.GetLastStatus() == Gdiplus::Ok && source.GetWidth() > 0) {
      picture.reset(new Picture);
      picture->width_ = static_cast<int>(source.GetWidth());
      picture->height_ = static_cast<int>(source.GetHeight());
      GUID time_dimension = Gdiplus::FrameDimensionTime;
      // More than one frame along the time dimension means an animation, and each frame is
      // selected in turn; otherwise the one image is copied. All frames take the first frame's
      // size.
      const UINT frames = source.GetFrameCount(&time_dimension);
      for (UINT i = 0; i < (frames > 1 ? frames : 1); ++i) {
        if (frames > 1) source.SelectActiveFrame(&time_dimension, i);
        picture->frames_.push_back(premultiplied_copy(source, picture->width_, picture->height_));
      }
    }
  }
  stream->Release();
  return picture;
}

void Picture::draw(Gdiplus::Graphics& graphics, const Gdiplus::Rect& box, int frame, Look look) const {
  if (frames_.empty()) return;
  Gdiplus::Bitmap* bitmap = frames_[static_cast<std::size_t>(frame) % frames_.size()].get();
  if (look == Look::normal) {
    graphics.DrawImage(bitmap, box, 0, 0, width_, height_, Gdiplus::UnitPixel);
    return;
  }
  // Hot: a little brighter. Greyed: grey and faded, for disabled controls.
  const float b = 0.06f;
  // The hot matrix's last row adds 0.06 to each colour channel. The grey matrix puts 0.3 R + 0.59
  // G + 0.11 B into every channel, adds 0.08, and scales alpha by 0.55.
  Gdiplus::ColorMatrix hot = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {b, b, b, 0, 1}}};
  Gdiplus::ColorMatrix grey = {{{0.3f, 0.3f, 0.3f, 0, 0},
                                {0.59f, 0.59f, 0.59f, 0, 0},
                                {0.11f, 0.11f, 0.11f, 0, 0},
                                {0, 0, 0, 0.55f, 0},
                                {0.08f, 0.08f, 0.08f, 0, 1}}};
  Gdiplus::ImageAttributes attributes;
  attributes.SetColorMatrix(look == Look::hot ? &hot : &grey);
  graphics.DrawImage(bitmap, box, 0, 0, width_, height_, Gdiplus::UnitPixel, &attributes);
}

}  // namespace korvane::win32::kit
