/// Number/text conversions the way standard string streams do them, and splitting text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Decimal text of an integer.
std::string num2str(uint32_t value);
std::string num2str(int32_t value);
std::string num2str(int64_t value);
/// A float in the stream's default form (6 significant digits, no trailing zeros).
std::string float2str(float value);
/// Reads a signed 32-bit number after leading blanks; 0 when none can be read.
int32_t str2num(const std::string& text);
/// Reads a signed 64-bit number after leading blanks; 0 when none can be read.
int64_t str2llnum(const std::string& text);
/// Appends the non-empty pieces of text between separators to out.
void strSplit(const std::string& text, const std::string& separator, std::vector<std::string>& out);
