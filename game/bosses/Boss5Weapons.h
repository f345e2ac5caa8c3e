#pragma once

namespace mareldon {

class Boss5Muzzle;
class WorldServices;

// Gives a muzzle of the slot its patterns, in order: the rows of its slot's table.
void AddBoss5Patterns(Boss5Muzzle& muzzle, WorldServices* world);

}  // namespace mareldon
