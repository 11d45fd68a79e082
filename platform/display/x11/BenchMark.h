#pragma once
// The start-up benchmark's marker (bench/startup.py): one line, VESPRA_FRAME_ON_SCREEN, once per
// process, when the first dialog picture is on the screen. Only when VESPRA_BENCH_MARK asks for it,
// and never on the host's standard output: the variable names where it goes, as
//   stderr        standard error
//   fd:N          descriptor N (not one that is standard output)
//   /PATH         appended to that file (made if missing; a FIFO without a reader gets nothing)
// Any other value gives no marker and one line on standard error saying why.
namespace vespra::display {

// Whether the marker is asked for and not given yet (reads the environment each time).
bool BenchMarkPending();
// Writes the marker where the variable says, once.
void GiveBenchMark();

}  // namespace vespra::display
