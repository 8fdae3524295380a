#pragma once

#include <functional>
#include <string>
#include <vector>

// Writing a backup onto a recordable disc through xorriso. A drive is named
// by xorriso's address ("/dev/sr0", or "stdio:/path/disc.iso" for a disc
// image, which is how it is tested).
namespace quarvel {

struct DiscDrive {
  std::string address;
  std::string vendor;
  std::string model;
};

// The recordable drives of the machine; empty without any (or without xorriso).
std::vector<DiscDrive> DiscDrives();

// The write speeds offered for a drive whose highest speed is `highest`
// (in "x"): from it down by 4 while above 4, then halving; empty below 1.
std::vector<int> SpeedChoices(int highest);
// The drive's highest write speed in "x", 0 when it does not say.
int HighestWriteSpeed(const std::string& address);

// True when the drive holds a disc that can be written (blank or appendable).
bool HasWritableDisc(const std::string& address);

struct DiscWrite {
  bool started = false;
  bool done = false;
  std::string failure;  // what xorriso said went wrong
};
// Writes `file` onto the disc as "/" + `nameOnDisc` with the volume label;
// `progress` gets the share written, 0 to 100.
DiscWrite WriteToDisc(const std::string& address, const std::string& file,
                      const std::string& nameOnDisc, const std::string& label,
                      const std::function<void(int percent)>& progress);

}  // namespace quarvel
