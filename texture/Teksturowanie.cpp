// Teksturowanie.cpp: choice of reader and the one failure path.
#include "Teksturowanie.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <future>
#include <memory>
#include <new>
#include <optional>
#include <thread>

#include "BmpReader.h"
#include "Dialogs.h"
#include "Forms.h"
#include "JpegReader.h"
#include "PictureFile.h"
#include "PngReader.h"
#include "WebpReader.h"

namespace vexlor {

namespace texture {
namespace {

enum class Format { Bmp, Jpeg, Png, Webp };

bool IsJpegExtension(const AnsiString& ext) { return ext == ".jpg" || ext == ".jpe" || ext == ".jpeg"; }

Format FormatByName(const std::string& path) { return IsJpegExtension(ExtractFileExt(path)) ? Format::Jpeg : Format::Bmp; }

// The format the first bytes plainly announce, if any.
std::optional<Format> FormatBySignature(ByteSource& source) {
    if (source.Size() < 3) return std::nullopt;
    const auto head = source.Read(0, static_cast<std::size_t>(std::min<std::uint64_t>(source.Size(), 12)));
    if (IsPngSignature(head)) return Format::Png;
    if (IsWebpSignature(head)) return Format::Webp;
    if (head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return Format::Jpeg;
    if (head[0] == 'B' && head[1] == 'M') return Format::Bmp;
    return std::nullopt;
}

Picture Decode(Format format, ByteSource& source) {
    switch (format) {
    case Format::Jpeg: return DecodeJpeg(source);
    case Format::Png: return DecodePng(source);
    case Format::Webp: return DecodeWebp(source);
    case Format::Bmp: break;
    }
    return DecodeBmp(source);
}

Picture ReadWithFallback(const std::string& path) {
    FileSource source(path);
    if (source.Size() == 0) throw BadImage(Refusal::EmptyFile);
    // PNG and WebP have no extension of their own here: their signatures
    // are unmistakable, and no BMP or JPEG starts with either.
    const std::optional<Format> announced = FormatBySignature(source);
    if (announced == Format::Png || announced == Format::Webp) return Decode(*announced, source);
    const Format named = FormatByName(path);
    // Without "BM" no file is a bitmap, however short or long it is.
    if (!announced && named == Format::Bmp) throw BadImage(Refusal::BmpNotBitmap);
    try {
        return Decode(named, source);
    } catch (const BadImage& e) {
        if (e.Reason() == Refusal::Abandoned) throw;
        if (!announced || *announced == named) throw;
    }
    return Decode(*announced, source);
}

}  // namespace

std::variant<Picture, Refused> ReadPicture(const std::string& path) {
    try {
        return ReadWithFallback(path);
    } catch (const BadImage& e) {
        return Refused{e.Reason(), e.Detail()};
    } catch (const std::bad_alloc&) {
        return Refused{Refusal::OutOfMemory, {}};
    } catch (...) {
        return Refused{Refusal::Unexpected, {}};
    }
}

std::variant<Picture, Refusal> ReadPictureFile(const std::string& path) {
    auto result = ReadPicture(path);
    if (auto* refused = std::get_if<Refused>(&result)) return refused->reason;
    return std::move(std::get<Picture>(result));
}

}  // namespace texture

namespace {

// The reading PrefetchTexture started, for the LoadTexture that asks for it.
using TReading = std::variant<texture::Picture, texture::Refused>;

// A reading on a thread of its own. Dropped unasked for (a newer one replaces
// it, or the program ends, with a display or without one), it is told so and
// stops at the readers' next look; nothing waits for it meanwhile: the thread
// is let go, and what it still holds is its own, so that neither a newer
// call nor the program's end waits for a decode nobody wants.
struct TPrefetch {
    AnsiString fileName;
    std::shared_ptr<std::atomic<bool>> dropped = std::make_shared<std::atomic<bool>>(false);
    std::future<TReading> result;

    TPrefetch(const AnsiString& name) : fileName(name) {
        std::promise<TReading> promise;
        result = promise.get_future();
        std::thread([name, dropped = dropped, promise = std::move(promise)]() mutable {
            texture::tReadingDropped = dropped.get();
            promise.set_value(texture::ReadPicture(name));  // never throws: the thread always gives a result
        }).detach();
    }
    ~TPrefetch() {
        if (dropped) *dropped = true;
    }
    TPrefetch(TPrefetch&&) = default;
    TPrefetch& operator=(TPrefetch&&) = delete;
};

std::optional<TPrefetch>& Prefetched() {
    static std::optional<TPrefetch> prefetched;
    return prefetched;
}

TReading Read(const AnsiString& fileName) {
    std::optional<TPrefetch>& prefetched = Prefetched();
    if (prefetched && prefetched->fileName == fileName) {
        auto result = prefetched->result.get();
        prefetched.reset();
        return result;
    }
    return texture::ReadPicture(fileName);
}

// Why the last LoadTexture of this thread gave null; empty after a picture.
thread_local TTextureRefusal tLastRefusal;

// The one line that says which file and why, for whoever runs the program from
// a terminal or reads its log: the box only says that it failed. Titled as
// ShowMessage titles its box, and written in one call, so it stays one line.
void TellWhy(const AnsiString& fileName, const AnsiString& reason) {
    const AnsiString title = Application ? Application->Title() : AnsiString(program_invocation_short_name);
    std::fputs((title + ": " + fileName + ": " + reason + "\n").c_str(), stderr);
}

}  // namespace

// A small file is read in less time than a thread of its own may wait to be
// run on a busy machine: LoadTexture reads it itself.
constexpr off_t kPrefetchFrom = 256 * 1024;

void PrefetchTexture(AnsiString FileName) {
    Prefetched().reset();
    struct stat file{};
    if (stat(FileName.c_str(), &file) != 0 || !S_ISREG(file.st_mode) || file.st_size < kPrefetchFrom) return;
    Prefetched().emplace(FileName);
}

unsigned int* LoadTexture(AnsiString FileName, int& Width, int& Height) {
    auto result = Read(FileName);
    if (auto* picture = std::get_if<texture::Picture>(&result)) {
        tLastRefusal = {};
        Width = picture->width;
        Height = picture->height;
        return picture->pixels.release();
    }
    const texture::Refused& refused = std::get<texture::Refused>(result);
    tLastRefusal = {texture::RefusalName(refused.reason), refused.Text()};
    // The program is ending: nobody is there to tell, and nothing to keep.
    if (refused.reason == texture::Refusal::Abandoned) return nullptr;
    TellWhy(FileName, tLastRefusal.Reason);
    // Every cause, a missing file or a hostile one, out of memory included,
    // gets the same words: the user can only replace the file.
    ShowMessage("Brak pliku tekstury " + FileName);
    return nullptr;
}

TTextureRefusal LastTextureRefusal() { return tLastRefusal; }

}  // namespace vexlor
