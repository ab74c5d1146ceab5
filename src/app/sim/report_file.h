#pragma once
// Where a balance report is written: beside its place first (FILE.partial) and
// moved there whole at the end, so a run that fails or is stopped leaves an
// earlier report as it was. Opened before the run, so a place that cannot be
// written is refused before an hour of simulation, not after.
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace bf::sim {

class ReportFile {
 public:
  // False, with a line on `err`, when FILE.partial cannot be written.
  bool open(const std::filesystem::path& file, std::ostream& err);
  bool isOpen() const { return out_.is_open(); }
  // Writes the page and moves it into place; false, with a line on `err` and
  // the partial file removed, when either fails.
  bool commit(const std::string& page, std::ostream& err);

 private:
  std::filesystem::path file_;
  std::ofstream out_;
};

}  // namespace bf::sim
