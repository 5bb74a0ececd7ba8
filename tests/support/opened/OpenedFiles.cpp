/*
 * Defines the C library's open and fopen families in the test program, so calls bound to these
 * symbols arrive here, have their path noted and go on to the real function. Notes land in one
 * process-wide list under a mutex, and only while the watching flag is set. An OpenedFiles object
 * sets and clears that flag, and its queries work on a copy of the list.
 */
#include "support/opened/OpenedFiles.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

// One watch at a time; the lists live for the process so late opens on other threads (the
// background writer) never meet a destroyed object.
std::mutex& Lock() {
    static auto* lock = new std::mutex;
    return *lock;
}
// Read and written under Lock(), together with the list.
bool g_watching = false;
std::vector<std::string>& Seen() {
    static auto* seen = new std::vector<std::string>;
    return *seen;
}

void Note(const char* path) {
    if (!path) return;
    std::lock_guard guard(Lock());
    if (g_watching) Seen().emplace_back(path);
}

// A path relative to a folder's descriptor (as directory walks open their entries) is noted
// inside that folder, found through the descriptor's link in /proc.
void NoteAt(int dir, const char* path) {
    if (!path) return;
    // openat ignores the descriptor for an absolute path, and AT_FDCWD means the working folder,
    // so the path can stand as given.
    if (dir == AT_FDCWD || path[0] == '/') return Note(path);
    char folder[4096];
    std::string link = "/proc/self/fd/" + std::to_string(dir);
    // readlink adds no terminator; one byte is held back for the zero written below.
    ssize_t n = readlink(link.c_str(), folder, sizeof folder - 1);
    // Without a folder name the relative path is still noted, so the open is not lost from the
    // list.
    if (n <= 0) return Note(path);
    folder[n] = 0;
    Note((std::string(folder) + "/" + path).c_str());
}

// RTLD_NEXT searches after the object that holds this code. An ordinary lookup could find the
// wrapper again and recurse without end.
template <class F>
F Real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

mode_t ModeOf(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    // Looked up once, on the first call, and kept for later ones.
    static auto real = Real<int (*)(const char*, int, ...)>("open");
    va_list args;
    va_start(args, flags);
    mode_t mode = ModeOf(flags, args);
    va_end(args);
    // Noted before the real call, so attempts that fail are listed too.
    Note(path);
    return real(path, flags, mode);
}

// Code built for large files binds to this separate symbol, so wrapping open alone would miss it.
int open64(const char* path, int flags, ...) {
    static auto real = Real<int (*)(const char*, int, ...)>("open64");
    va_list args;
    va_start(args, flags);
    mode_t mode = ModeOf(flags, args);
    va_end(args);
    Note(path);
    return real(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
    static auto real = Real<int (*)(int, const char*, int, ...)>("openat");
    va_list args;
    va_start(args, flags);
    mode_t mode = ModeOf(flags, args);
    va_end(args);
    NoteAt(dir, path);
    return real(dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
    static auto real = Real<int (*)(int, const char*, int, ...)>("openat64");
    va_list args;
    va_start(args, flags);
    mode_t mode = ModeOf(flags, args);
    va_end(args);
    NoteAt(dir, path);
    return real(dir, path, flags, mode);
}

// glibc's fopen opens its file through an internal call that does not pass through the open
// wrapper, so it needs its own.
FILE* fopen(const char* path, const char* mode) {
    static auto real = Real<FILE* (*)(const char*, const char*)>("fopen");
    Note(path);
    return real(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    static auto real = Real<FILE* (*)(const char*, const char*)>("fopen64");
    Note(path);
    return real(path, mode);
}

}  // extern "C"

namespace testsupport {

OpenedFiles::OpenedFiles() {
    std::lock_guard guard(Lock());
    // Cleared under the same lock that starts the watch, so no path from before it can slip in.
    Seen().clear();
    g_watching = true;
}

OpenedFiles::~OpenedFiles() {
    std::lock_guard guard(Lock());
    g_watching = false;
    Seen().clear();
}

std::vector<std::filesystem::path> OpenedFiles::Paths() const {
    std::vector<std::string> seen;
    {
        std::lock_guard guard(Lock());
        seen = Seen();
    }
    std::vector<std::filesystem::path> out;
    // Relative paths are resolved against the working folder at the time of this call, not of the
    // open. The clean-up is by text: "a/../b" becomes "b" without following links.
    for (const std::string& s : seen) out.push_back(std::filesystem::absolute(s).lexically_normal());
    return out;
}

// The test goes by path components, not by string prefix. For the folder /data, /data/x gives "x"
// and is inside, while /data2/x gives "../data2/x" and is outside. The folder itself gives "." and
// counts as inside; with no folders given, the whole list comes back.
std::vector<std::filesystem::path> OpenedFiles::Outside(const std::vector<std::filesystem::path>& folders) const {
    std::vector<std::filesystem::path> out;
    for (const std::filesystem::path& p : Paths()) {
        bool inside = std::any_of(folders.begin(), folders.end(), [&p](const std::filesystem::path& folder) {
            std::filesystem::path f = std::filesystem::absolute(folder).lexically_normal();
            std::filesystem::path rel = p.lexically_relative(f);
            return !rel.empty() && *rel.begin() != "..";
        });
        if (!inside) out.push_back(p);
    }
    return out;
}

}  // namespace testsupport
