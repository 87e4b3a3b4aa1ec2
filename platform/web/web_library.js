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
  // A message to the page's own channel comes back as soon as the tasks
  // before it have run.
  web_yield__deps: ['$Asyncify'],
  web_yield: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      if (!Module.tessoraYield) {
        var channel = new MessageChannel();
        var waiting = null;
        channel.port1.onmessage = function () { var resume = waiting; waiting = null; resume(); };
        Module.tessoraYield = function (resume) { waiting = resume; channel.port2.postMessage(0); };
      }
      Module.tessoraYield(wakeUp);
    });
  },
  web_set_title: function (title, facts) {
    Module.tessoraPage.title(UTF8ToString(title), UTF8ToString(facts));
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
  web_tool_file: function (path) {
    Module.tessoraPage.toolFile(UTF8ToString(path));
  },
  web_plot: function (rows, count, width, height, path) {
    Module.tessoraPage.plot(HEAPU8, rows, count, width, height, UTF8ToString(path));
  },
  web_gif_begin: function (palette) {
    Module.tessoraPage.gifBegin(HEAPU32.subarray(palette >> 2, (palette >> 2) + 256));
  },
  web_gif_frame: function (picture, left, top, width, height, delay) {
    Module.tessoraPage.gifFrame(HEAPU8, picture, left, top, width, height, delay);
  },
  web_gif_end: function (path) {
    return Module.tessoraPage.gifEnd(path ? UTF8ToString(path) : null) ? 1 : 0;
  },
});
