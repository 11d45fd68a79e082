#pragma once
// An Xauthority file for a server that demands a cookie: one entry of family Wild (any address
// and display number) with a random MIT-MAGIC-COOKIE-1 of 16 bytes. A server started with
// `-auth FILE` lets in only the clients that send it; a client with XAUTHORITY=FILE sends it.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace vespra::test {

inline void WriteCookieFile(const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  auto field = [&](const std::string& s) {
    out.put(static_cast<char>(s.size() >> 8)).put(static_cast<char>(s.size() & 0xFF)) << s;
  };
  out.put('\xFF').put('\xFF');
  field("");
  field("");
  field("MIT-MAGIC-COOKIE-1");
  std::mt19937 random(std::random_device{}());
  std::string cookie(16, '\0');
  for (char& ch : cookie) ch = static_cast<char>(random());
  field(cookie);
}

}  // namespace vespra::test
