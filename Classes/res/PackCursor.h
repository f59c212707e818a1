#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "utils/Util.h"

/// A bounds-checked reader over one pack's bytes. Every read says whether the bytes were there, so a
/// record that does not fit ends the walk instead of reading past the buffer.
class PackCursor {
public:
    PackCursor(const std::vector<uint8_t>& data, size_t position) : _data(data), _pos(position) {}

    size_t position() const { return _pos; }
    size_t remaining() const { return _pos <= _data.size() ? _data.size() - _pos : 0; }

    bool readU8(int& out)
    {
        if (remaining() < 1) return false;
        out = _data[_pos++];
        return true;
    }
    bool readU16(int& out)
    {
        if (remaining() < 2) return false;
        out = Util::byteToShort(&_data[_pos]);
        _pos += 2;
        return true;
    }
    bool readI32(int32_t& out)
    {
        if (remaining() < 4) return false;
        out = Util::byteToInt(&_data[_pos]);
        _pos += 4;
        return true;
    }
    /// `length` bytes, each raised by `key` (mod 256).
    bool readText(size_t length, uint8_t key, std::string& out)
    {
        if (remaining() < length) return false;
        out.resize(length);
        for (size_t i = 0; i < length; ++i) out[i] = static_cast<char>(static_cast<uint8_t>(_data[_pos + i] + key));
        _pos += length;
        return true;
    }

private:
    const std::vector<uint8_t>& _data;
    size_t _pos;
};
