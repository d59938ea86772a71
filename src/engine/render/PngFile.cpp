/*
 * Encodes an SDL surface as PNG into a string in memory, then passes the finished bytes to
 * WriteWholeFile. The stream's callbacks reach that string through a raw pointer, so the buffer
 * must outlive the stream. A failed encoding returns before any folder or file is touched.
 */
#include "engine/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/platform/WholeFile.h"

namespace engine {

namespace {

// An SDL stream into a growing buffer, so that a PNG is encoded whole before
// a byte reaches the disk.
struct MemoryStream {
    std::string Bytes;
    size_t Position = 0;
};

SDL_RWops* OpenMemoryStream(MemoryStream& stream) {
    SDL_RWops* ops = SDL_AllocRW();
    if (!ops) return nullptr;
    ops->hidden.unknown.data1 = &stream;
    ops->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<MemoryStream*>(self->hidden.unknown.data1)->Bytes.size());
    };
    ops->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        auto* s = static_cast<MemoryStream*>(self->hidden.unknown.data1);
        Sint64 base = whence == RW_SEEK_SET ? 0
                      : whence == RW_SEEK_CUR ? static_cast<Sint64>(s->Position)
                                              : static_cast<Sint64>(s->Bytes.size());
        // A refused seek leaves Position as it was; one past the end is accepted and adds no bytes
        // until the next write.
        if (base + offset < 0) return SDL_SetError("seek before the start");
        s->Position = static_cast<size_t>(base + offset);
        return static_cast<Sint64>(s->Position);
    };
    ops->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    ops->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* s = static_cast<MemoryStream*>(self->hidden.unknown.data1);
        const size_t total = size * count;
        // Grows only past the end, so writing after a seek back overwrites in place: 10 bytes
        // held, 8 written at position 4, gives 12.
        if (s->Bytes.size() < s->Position + total) s->Bytes.resize(s->Position + total);
        std::memcpy(s->Bytes.data() + s->Position, data, total);
        s->Position += total;
        return count;
    };
    ops->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return ops;
}

} // namespace

bool SavePngFile(SDL_Surface* surface, const std::string& path, std::string& error) {
    MemoryStream png;
    SDL_RWops* stream = OpenMemoryStream(png);
    // The 1 has SDL_image close the stream, so it is not closed here; closing frees only the
    // SDL_RWops, and png keeps its bytes.
    if (!stream || IMG_SavePNG_RW(surface, stream, 1) != 0) {
        error = SDL_GetError();
        return false;
    }
    std::error_code ignored;
    auto parent = std::filesystem::path(path).parent_path();
    // A bare name such as "a.png" has no parent to create.
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    return WriteWholeFile(path, png.Bytes, error);
}

} // namespace engine
