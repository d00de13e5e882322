// Changes that span several records of the shared files (a game's end, the
// start-up purge, a new game and the list that names it), made whole or not
// at all whatever moment a kill or a hang-up strikes.
//
// The change is first collected as plain writes and cuts of the game file
// and the user file (and whole replacements of text files, such as the
// winners' circle), written as one intent record, vorlan.jnl, beside the game
// file: into a temporary file as it is collected, renamed into place once
// complete, so that the record exists whole or not at all. Only then are the
// data files changed, and at last the record is removed. A door killed before
// the rename changed nothing; one killed after it left a record that the next
// door to take either file's lock, on any node, carries out again before it
// reads a byte (SharedRecordFile does this). Every entry is an absolute write
// or cut applied in order, so carrying out a record again over a change that
// was partly or wholly made leaves the same files: doing it twice does no
// harm.
//
// Nothing is synced to the disk: a killed process leaves its written pages
// to the system, which is what this guards against. A sync of the files a
// purge rewrites would cost several times the purge; a power cut is left to
// the file system.
//
// Whoever writes the record holds the locks of both files (the game file's
// first) from before the first read that the change is computed from until
// the record is removed; so does whoever carries one out.
//
// vorlan.jnl, all integers little-endian:
//
//   OFFSET SIZE DESCRIPTION
//        0    8 "VORLINT1"
//        8    . the entries, one after another:
//                 +0  1 target: 1 the game file, 2 the user file, 3 a text file
//                 +1  1 kind: 1 write the bytes at the offset, 2 cut the file to
//                       the offset's length, 3 replace the text file whole
//                 +2  8 offset (kind 3: the length of the path that starts the bytes)
//                +10  4 number of bytes that follow
//                +14  . the bytes (kind 3: the text file's path, then its text)
//    end-8    4 number of entries
//    end-4    4 a hash of every byte before it (StreamHash in intent_log.cpp)
//
// The record is written as it is collected (memory stays flat however big
// the change), under a temporary name, and renamed into place whole. A record
// that does not end in its count and hash is not one this door finished
// writing (the rename makes that impossible on a sound file system): it is
// removed unapplied, since no data file is touched before the record is
// complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/record_chunks.h"
#include "platform/files.h"
#include "platform/whole_file.h"

namespace vorlan::data {

inline constexpr char kIntentFileName[] = "vorlan.jnl";
// No real change comes near this; a bigger file is not read.
inline constexpr std::size_t kIntentMostBytes = std::size_t{256} * 1024 * 1024;

class StreamHash;

class IntentLog : public RecordWrites {
 public:
  // The change will be made to these two open files, which the caller holds
  // locked (the game file's lock first).
  IntentLog(platform::RecordFile& games, platform::RecordFile& users);
  // A change of the game file alone (there may be no user file).
  explicit IntentLog(platform::RecordFile& games);
  ~IntentLog() override;
  IntentLog(const IntentLog&) = delete;
  IntentLog& operator=(const IntentLog&) = delete;

  void WriteAt(platform::RecordFile& file, int64_t offset, const uint8_t* bytes,
               std::size_t n) override;
  void CutAt(platform::RecordFile& file, int64_t length) override;
  // The text file `path` is to hold `text` (CR LF lines, as written).
  void ReplaceText(const std::string& path, std::string_view text);
  bool Empty() const { return entries_ == 0; }

  // Puts the intent record in place: from here on the change is
  // made, by this door or, should it be cut off, by the next. A record that
  // cannot be written ends the call with a run-time error (nothing changed).
  void Prepare();

  // A text file the change could not write, and why (an errno value).
  struct TextFailure {
    std::string path;
    int error;
  };

  // Prepares (when not yet done), makes the change, syncs the files and
  // removes the record. A text file that cannot be written does not stop the
  // change (the data files are what counts); it is answered, for a message.
  std::vector<TextFailure> Commit();

 private:
  void Add(uint8_t target, uint8_t kind, int64_t offset, std::string_view bytes);
  void Put(std::string_view bytes);
  // Writes what is collected; with `keep` the bytes stay in whole_.
  void Flush(bool keep = false);
  platform::RecordFile& games_;
  platform::RecordFile* users_;
  std::string path_;
  platform::WholeFileWriter out_;
  std::string pending_;  // collected, not yet written
  std::string whole_;    // the whole record, when it never grew past one piece
  std::unique_ptr<StreamHash> hash_;
  uint32_t entries_ = 0;
  bool prepared_ = false;
};

// Where the intent record of the data files lies: beside the game file.
std::string IntentPathFor(const std::string& game_file_path);

// Carries out the intent record at `path`, if there is one, on the two open
// files the caller holds locked, and removes it (`users` is null when there is
// no user file: a change of the game file alone). Answers whether a record
// was there.
bool CompleteIntent(const std::string& path, platform::RecordFile& games,
                    platform::RecordFile* users);

}  // namespace vorlan::data
