#pragma once
// `brawlfield sim`: runs the simulation and prints its figures; a progress
// line goes to `err` while it runs when `progress` is set (a terminal).
#include <ostream>

#include "app/sim/sim_options.h"

namespace bf::sim {

int runSimCommand(const SimOptions& options, std::ostream& out, std::ostream& err, bool progress);

}  // namespace bf::sim
