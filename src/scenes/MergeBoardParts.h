#pragma once
// The merge board's templates: an empty cell, a brick (with its motions, its
// landing dust and its coin pop) and the open and merge bursts.
#include "engine/core/Template.h"

namespace wildmend {

class MergeBoardParts {
public:
    static engine::Template EmptyCell();
    static engine::Template Brick();
    static engine::Template OpenBurst();
    static engine::Template MergeBurst();
};

} // namespace wildmend
