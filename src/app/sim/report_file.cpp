/*
 * Writes the page to a partial file and renames it over the report once the stream has closed
 * without error. open() has to come before commit(), which uses the path and stream it set up.
 */
#include "app/sim/report_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace bf::sim {

namespace {

std::filesystem::path partialPath(const std::filesystem::path& report) {
  std::filesystem::path p = report;
  p += ".partial";
  return p;
}

}  // namespace

bool ReportFile::open(const std::filesystem::path& file, std::ostream& err) {
  file_ = file;
  out_.open(partialPath(file), std::ios::binary | std::ios::trunc);
  if (out_) return true;
  err << "brawlfield sim: cannot write the report " << file.string() << ": " << std::strerror(errno) << "\n";
  return false;
}

bool ReportFile::commit(const std::string& page, std::ostream& err) {
  out_ << page;
  // Closing flushes the buffer and marks the stream failed if that fails, so the tests below cover
  // the last bytes too.
  out_.close();
  std::error_code ec;
  if (out_) std::filesystem::rename(partialPath(file_), file_, ec);
  if (out_ && !ec) return true;
  err << "brawlfield sim: cannot write the report " << file_.string() << ": "
      << (ec ? ec.message() : std::strerror(errno)) << "\n";
  std::filesystem::remove(partialPath(file_), ec);
  return false;
}

}  // namespace bf::sim
