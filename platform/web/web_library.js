// The page's side of the browser backend (web_page.h): each function hands
// over to the page (tessora_page.js), which owns the canvas and the files.
mergeInto(LibraryManager.library, {
  web_show: function (rgba, x, y, width, height) {
    Module.tessoraPage.show(HEAPU8, rgba, x, y, width, height);
  },
  web_wait__deps: ['$Asyncify'],
  web_wait: function (timeout_ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.tessoraPage.waitForEvent(timeout_ms, wakeUp);
    });
  },
  web_set_title: function (title) {
    document.title = UTF8ToString(title);
  },
  web_write_dump: function (dump) {
    Module.tessoraPage.writeDump(UTF8ToString(dump));
  },
  web_files_changed: function () {
    Module.tessoraPage.storeFiles();
  },
  web_ended: function (status) {
    Module.tessoraPage.ended(status);
  },
});
