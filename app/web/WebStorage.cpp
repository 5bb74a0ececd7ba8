/*
 * Mirrors the in-memory save folder to IndexedDB through emscripten's asynchronous FS.syncfs.
 * Mounting comes first and reads the stored copy in; later copies go the other way. Flags on
 * Module keep copies from overlapping and let the page's leaving wait for them.
 */
#include "WebStorage.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, JsMountFolder, (const char* name), {
    var folder = UTF8ToString(name);
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    FS.syncfs(true, function(error) {
        // A browser without storage (a private window may refuse it) still plays, unsaved.
        if (error) console.warn("rinkrelay: the saved progress cannot be read from the browser's storage: " + error);
        Module["rinkrelaySyncing"] = false;
        Module["rinkrelaySyncAgain"] = false;
        Module["_RinkRelayStorageReady"]();
    });
});

EM_JS(void, JsPersistSavedFiles, (), {
    var persist = function() {
        Module["rinkrelaySyncing"] = true;
        FS.syncfs(false, function(error) {
            Module["rinkrelaySyncing"] = false;
            if (error) console.warn("rinkrelay: the progress cannot be kept in the browser's storage: " + error);
            else console.log("rinkrelay-saved");
            // Requests made during a copy share one flag, so three of them cause one further copy.
            // Leaving waits until none is owed.
            if (Module["rinkrelaySyncAgain"]) {
                Module["rinkrelaySyncAgain"] = false;
                persist();
            } else if (Module["rinkrelayAfterSync"]) {
                var then = Module["rinkrelayAfterSync"];
                Module["rinkrelayAfterSync"] = null;
                then();
            }
        });
    };
    if (!Module["rinkrelaySyncing"]) persist();
    else Module["rinkrelaySyncAgain"] = true;
});
// clang-format on

namespace web {

// To be called once: FS.mkdir throws if the folder exists.
void MountSavedFiles() { JsMountFolder(SAVE_FOLDER); }

void PersistSavedFiles() { JsPersistSavedFiles(); }

}  // namespace web
