/*
 * Saves the game on each pause and counts those saves; resuming does nothing.
 */
#include "app/AwayCommit.h"

#include "persistence/DataManager.h"

namespace wildmend {

void AwayCommit::OnApplicationPause(bool paused) {
    if (!paused) return;
    DataManager::Save();
    ++_commits;
}

} // namespace wildmend
