#pragma once

#include <string>

class TiXmlDocument;

namespace plenko {

/// The whole file at path, at most 64 MiB (counted on the bytes read); false
/// with content empty and the reason in error (when given) when it cannot
/// be opened or read (no file, no permission), is not a regular file (a
/// device, a FIFO, a directory: refused without being read or waited on)
/// or is over the cap.
bool readSaveFile(const std::string& path, std::string& content, std::string* error = nullptr);

/// Parses content, a save file's bytes, into document (which should be
/// empty), as TinyXML would read the file. "" when all of it was read (or
/// it is white space only); otherwise what is wrong and on which line, the
/// document then holding what came before.
std::string parseSaveText(const std::string& content, TiXmlDocument& document);

/// The bytes TinyXML's SaveFile would put in the file for document; false
/// (text untouched) when there is no memory for them.
bool printSaveDocument(const TiXmlDocument& document, std::string& text);

} // namespace plenko
