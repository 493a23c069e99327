#pragma once
// Running one of the tests' Python scripts under Debian's interpreter, which has
// NumPy and PyWavelets, for the figures a test compares with.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

// The script's standard output (and error); a failure to run is a test failure.
inline std::string run_python_reference(const std::string& script_and_arguments) {
  const std::string command =
      std::string("/usr/bin/python3 ") + WAVEDEMO_SOURCE_DIR + "/tests/" + script_and_arguments + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  for (size_t got; pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  const int status = pipe ? pclose(pipe) : -1;
  EXPECT_EQ(status, 0) << command << ":\n" << out << "(python3-pywt is in scripts/deps.sh's test packages)";
  return out;
}
