// Files of fixed-size records, read and written at record positions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorlan::platform {

// A file of fixed-size records, opened for reading and writing.
class RecordFile {
 public:
  RecordFile() = default;
  ~RecordFile();
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens an existing file; a failure ends the program with a run-time error.
  static RecordFile Open(const std::string& path, std::size_t record_size);
  // Creates the file anew, empty (an existing file is emptied).
  static RecordFile Create(const std::string& path, std::size_t record_size);
  // Opens the file, creating it empty when there is none. Unlike Create it
  // never empties a file that another node has just created and written.
  static RecordFile OpenOrCreate(const std::string& path, std::size_t record_size);

  bool IsOpen() const { return fd_ >= 0; }
  int Handle() const { return fd_; }
  const std::string& Path() const { return path_; }
  std::size_t RecordSize() const { return record_size_; }

  // Whole records in the file; a trailing partial record is not counted.
  int32_t RecordCount() const;
  // Moves to a 0-based record position.
  void Seek(int32_t record);
  // Reads one record at the current position and moves past it.
  void Read(uint8_t* record);
  // Writes one record at the current position and moves past it.
  void Write(const uint8_t* record);
  // Cuts the file at the current position.
  void Truncate();
  void Close();

 private:
  int fd_ = -1;
  std::size_t record_size_ = 0;
  int64_t position_ = 0;
  std::string path_;
};

}  // namespace vorlan::platform
