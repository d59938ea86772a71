#pragma once
// What an offer opening by itself waits for: the player reading a popup of
// the screen or a guide's line, or a change of screen under way.
namespace wildmend {

bool PlayerIsReading();

} // namespace wildmend
