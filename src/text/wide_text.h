#pragma once
// WideText: the UTF-16LE text value that the toolkit takes for every caption. Its content is a
// byte buffer of code units (low byte first) that normally holds no terminating NUL pair; a few
// operations leave one (Allocate, SetFromWindow, Mid, Assign). Value semantics.
// Positions: an insertion point counts the characters before it; a character position is
// 1-based; the replace operations take a 1-based byte position. Ranges are clamped.
#include <cstdint>

#include "platform/basic_types.h"

class WideText {
 public:
  WideText() = default;

  void Release();                                  // frees the content
  WideText Copy() const;
  void SetAnsi(const Text& text);
  void SetBytes(const Bytes& bytes);
  void Allocate(int n = 256);                      // (n + 1) x 2 zero bytes
  void SetFromWindow(Handle window);               // the window's title, then a NUL pair
  void Clear();
  void InsertAnsi(int pos, const Text& text);
  void InsertBytes(int pos, const Bytes& bytes);
  int InsertChar(int pos, int code);               // pos and code taken as 8-bit values
  void InsertText(int pos, const WideText& other);
  void AppendAnsi(const Text& text);
  void AppendBytes(const Bytes& bytes);
  void AppendChar(int code);                       // low 8 bits; 0 appends a NUL character
  void AppendText(const WideText& other);
  void DropLeft(int n);
  void DropRight(int n);
  void DeleteCharAt(int pos);                      // 1-based
  void Delete(int pos, int n);                     // keeps pos characters, removes n after them
  Text ToAnsi() const;
  Bytes GetBytes(bool bare = false) const;         // the content, with a NUL pair unless bare
  Bytes LeftBytes(int n, bool bare = false) const;
  Text LeftAnsi(int n) const;
  WideText Left(int n) const;
  Bytes RightBytes(int n, bool bare = false) const;
  Text RightAnsi(int n) const;
  WideText Right(int n) const;
  Bytes MidBytes(int start, int n, bool bare = false) const;  // start 1-based, 0 counts as 1
  Text MidAnsi(int start, int n) const;
  WideText Mid(int start, int n) const;            // content ends in a NUL pair
  int CharCodeAt(int pos) const;                   // 0..65535; 0 past the end
  void ReplaceBytes(const Bytes& find, const Bytes& replacement = {}, int start = 0, int count = 0);
  void ReplaceAnsi(const Text& find, const Text& replacement = {}, int start = 0, int count = 0);
  void ReplaceText(const WideText& find, const WideText& replacement, int start = 0, int count = 0);
  void Assign(const WideText& other);              // content = other's content + NUL pair
  void CopyTo(WideText& other) const;
  int IsEmpty() const;
  int Equals(const WideText& other) const;         // equal once a trailing NUL pair is dropped
  int Length() const;                              // characters before the first NUL character
  void DebugPrint() const;
  void ToClipboard() const;

  // The content as stored (for the toolkit).
  const Bytes& Content() const { return content_; }

 private:
  Bytes content_;
};

WideText MakeWideText(const Text& text);
WideText WideTextFromBytes(const Bytes& bytes);
Bytes AnsiToUtf16Bytes(const Text& text, int strip);
Text Utf16ToAnsi(const Bytes& bytes);
Bytes AdjustNulPair(const Bytes& bytes, int add = 1);
Bytes InsertBytesAt(const Bytes& target, const Bytes& piece, int offset);
void DebugPrintAnsi(const Text& text);
