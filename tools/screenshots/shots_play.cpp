#include "shots.h"

void addPlayShots(std::vector<Shot>&) {}
