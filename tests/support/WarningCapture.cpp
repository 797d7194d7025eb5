/*
 * Collects lines through a log sink that captures this object, so the destructor has to unregister
 * it.
 */
#include "support/WarningCapture.h"

#include "platform/core/Log.h"

namespace sky::test {

WarningCapture::WarningCapture() {
    m_sink = Log::AddSink([this](const LogRecord& record) {
        if (record.level >= LogLevel::Warning && record.level != LogLevel::Off)
            m_lines.emplace_back(record.message);
    });
}

WarningCapture::~WarningCapture() {
    Log::RemoveSink(m_sink);
}

}  // namespace sky::test
