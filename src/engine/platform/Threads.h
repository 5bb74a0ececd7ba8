#pragma once
// Whether this build may start threads of its own.
//
// The browser build runs the whole game on the page's one thread: a page whose module shares
// memory between threads needs cross-origin isolation headers, which a plain static host does
// not send. There the content parser and the publisher SDK's loader do their work inline when
// it is asked for, the saved files are written at once, and the jobs run on the main thread
// (no workers). Everywhere else they have threads of their own, as they always had.
namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool THREADS_AVAILABLE = false;
#else
inline constexpr bool THREADS_AVAILABLE = true;
#endif

}  // namespace engine
