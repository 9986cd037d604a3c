// JavaScript the engine's browser side calls by name (linked with
// --js-library).
mergeInto(LibraryManager.library, {
    // The page's files live in memory; the users' data folder is mounted on
    // IndexedDB (see prerun.js), which keeps only what is copied there. One
    // copy at a time: a rename during a copy asks for another when it ends,
    // so the last state always lands, and each file lands whole, as the
    // rename left it.
    plenkoCopyFilesToIndexedDb__deps: ['$FS'],
    plenkoCopyFilesToIndexedDb: function() {
        if (Module.plenkoCopying) {
            Module.plenkoCopyAgain = true;
            return;
        }
        var copy = function() {
            Module.plenkoCopying = true;
            FS.syncfs(false, function(error) {
                if (error)
                    console.warn('Saved files are not kept in the browser: ' + error);
                if (Module.plenkoCopyAgain) {
                    Module.plenkoCopyAgain = false;
                    copy();
                    return;
                }
                Module.plenkoCopying = false;
            });
        };
        copy();
    },
});
