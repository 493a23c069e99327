#include "frame/lab_line.h"

std::string lab_line_text(const LabLine& line) { return std::string(lab_prompt) + line.text + "_"; }
