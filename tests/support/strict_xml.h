#pragma once
// A reader that no one here wrote, as strict as the receiving plants' ones:
// Qt's stream reader refuses what XML 1.0 does not allow (a raw control
// character, a reference to one, a tag left open) and decodes the
// declaration's encoding.
#include <QByteArray>
#include <QXmlStreamReader>
#include <string>
#include <string_view>

// "" when the bytes are well-formed XML, else the reader's error and line.
inline std::string StrictXmlError(std::string_view bytes) {
  QXmlStreamReader reader(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  while (!reader.atEnd()) reader.readNext();
  if (!reader.hasError()) return {};
  return reader.errorString().toStdString() + " (line " + std::to_string(reader.lineNumber()) + ")";
}
