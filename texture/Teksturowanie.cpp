// Teksturowanie.cpp: choice of reader and the one failure path.
#include "Teksturowanie.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <atomic>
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

namespace vexlor {

namespace texture {
namespace {

enum class Format { Bmp, Jpeg };

bool IsJpegExtension(const AnsiString& ext) { return ext == ".jpg" || ext == ".jpe" || ext == ".jpeg"; }

Format FormatByName(const std::string& path) { return IsJpegExtension(ExtractFileExt(path)) ? Format::Jpeg : Format::Bmp; }

// The format the first bytes plainly announce, if any.
std::optional<Format> FormatBySignature(ByteSource& source) {
    if (source.Size() < 3) return std::nullopt;
    const auto head = source.Read(0, 3);
    if (head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return Format::Jpeg;
    if (head[0] == 'B' && head[1] == 'M') return Format::Bmp;
    return std::nullopt;
}

Picture Decode(Format format, ByteSource& source) { return format == Format::Jpeg ? DecodeJpeg(source) : DecodeBmp(source); }

Picture ReadWithFallback(const std::string& path) {
    FileSource source(path);
    const Format named = FormatByName(path);
    std::optional<Format> announced;
    try {
        return Decode(named, source);
    } catch (const BadImage& e) {
        if (e.Reason() == Refusal::Abandoned) throw;
        announced = FormatBySignature(source);
        if (!announced || *announced == named) throw;
    }
    return Decode(*announced, source);
}

}  // namespace

std::variant<Picture, Refusal> ReadPictureFile(const std::string& path) {
    try {
        return ReadWithFallback(path);
    } catch (const BadImage& e) {
        return e.Reason();
    } catch (const std::bad_alloc&) {
        return Refusal::OutOfMemory;
    } catch (...) {
        return Refusal::Unexpected;
    }
}

}  // namespace texture

namespace {

// The reading PrefetchTexture started, for the LoadTexture that asks for it.
using TReading = std::variant<texture::Picture, texture::Refusal>;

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
            promise.set_value(texture::ReadPictureFile(name));  // never throws: the thread always gives a result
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
    return texture::ReadPictureFile(fileName);
}

// The one line that says which file and why, for whoever runs the program from
// a terminal or reads its log: the box only says that it failed. Titled as
// ShowMessage titles its box, and written in one call, so it stays one line.
void TellWhy(const AnsiString& fileName, texture::Refusal reason) {
    const AnsiString title = Application ? Application->Title() : AnsiString(program_invocation_short_name);
    std::fputs((title + ": " + fileName + ": " + texture::RefusalText(reason) + "\n").c_str(), stderr);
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
        Width = picture->width;
        Height = picture->height;
        return picture->pixels.release();
    }
    const texture::Refusal reason = std::get<texture::Refusal>(result);
    // The program is ending: nobody is there to tell, and nothing to keep.
    if (reason == texture::Refusal::Abandoned) return nullptr;
    TellWhy(FileName, reason);
    // Every cause, a missing file or a hostile one, out of memory included,
    // gets the same words: the user can only replace the file.
    ShowMessage("Brak pliku tekstury " + FileName);
    return nullptr;
}

}  // namespace vexlor
