#pragma once
// The browser build's ties to its page (web/shell.html): the save folder is
// copied to the browser's storage after every commit of the store, the page's
// back button arrives as the back key, and the page's automation interface
// reads the dump and element positions. Nothing here on other platforms.
namespace engine {

class Engine;
class Prefs;

namespace browser {

// Copies the save folder to the browser's storage after each commit of `prefs`.
void WriteBackAfterCommits(Prefs& prefs);
// The engine the page's automation interface reads.
void SetAutomationEngine(Engine* engine);

} // namespace browser
} // namespace engine
