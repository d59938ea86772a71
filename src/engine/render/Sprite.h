#pragma once
// A picture by name: assets/pictures/<Name>.svg, else <Name>.png.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

// What Load found on disk; shared by every Sprite of the same name.
struct SpriteSource {
    std::string Name;
    std::string Path;
    bool IsSvg = false;
    bool Valid = false;
    Vector2 NativeSize;
    std::vector<unsigned char> Bytes;
};

// A cheap handle; copy freely. Rasterised by the renderer at the pixel size it
// is drawn at (see PictureCache).
class Sprite {
public:
    Sprite() = default;

    // Never fails: a missing or unparsable picture gives an invalid sprite (one
    // warning naming it), which draws as a placeholder.
    static Sprite Load(std::string_view name);
    // Forgets what Load read (tests that rewrite picture files).
    static void ClearLoaded();

    const std::string& Name() const;
    // False for none, missing or unparsable.
    bool IsValid() const { return _source && _source->Valid; }
    // True for a sprite that was loaded (valid or not): an Image draws a
    // placeholder for it instead of a plain colour.
    bool IsSet() const { return _source != nullptr; }
    // SVG viewBox size or PNG size, in reference units.
    Vector2 NativeSize() const;
    const SpriteSource* Source() const { return _source.get(); }
    const std::shared_ptr<const SpriteSource>& SharedSource() const { return _source; }

    bool operator==(const Sprite& other) const { return _source == other._source; }

private:
    std::shared_ptr<const SpriteSource> _source;
};

} // namespace engine
