// Small Enhanced Metafiles for tests, written record by record: a header
// with bounds and frame, pens and brushes, rectangles, ellipses and the end
// record.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tapetra::test {

class EmfWriter {
public:
    // Bounds in device pixels (inclusive); the frame follows at 96 dots per inch.
    EmfWriter(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
    {
        u32(1);      // EMR_HEADER
        u32(88);     // size
        i32(left);   // bounds
        i32(top);
        i32(right);
        i32(bottom);
        // Frame in hundredths of a millimetre.
        i32(left * 2540 / 96);
        i32(top * 2540 / 96);
        i32(right * 2540 / 96);
        i32(bottom * 2540 / 96);
        u32(0x464D4520); // " EMF"
        u32(0x10000);    // version
        u32(0);          // bytes, set by Finish
        u32(0);          // records, set by Finish
        u16(8);          // handles
        u16(0);
        u32(0); // description: none
        u32(0);
        u32(0);  // palette entries
        i32(1920); // reference device in pixels
        i32(1080);
        i32(508); // and in millimetres (96 dpi)
        i32(286);
        records_ = 1;
    }

    // A solid brush; colours are 0x00BBGGRR as GDI has them.
    EmfWriter& Brush(std::uint32_t handle, std::uint32_t colour)
    {
        record(39, {handle, 0 /* BS_SOLID */, colour, 0});
        return Select(handle);
    }
    EmfWriter& NullBrush(std::uint32_t handle)
    {
        record(39, {handle, 1 /* BS_NULL */, 0, 0});
        return Select(handle);
    }
    EmfWriter& Pen(std::uint32_t handle, std::uint32_t colour, std::int32_t width)
    {
        record(38, {handle, 0 /* PS_SOLID */, static_cast<std::uint32_t>(width), 0, colour});
        return Select(handle);
    }
    EmfWriter& NullPen(std::uint32_t handle)
    {
        record(38, {handle, 5 /* PS_NULL */, 0, 0, 0});
        return Select(handle);
    }
    EmfWriter& Select(std::uint32_t handle)
    {
        record(37, {handle});
        return *this;
    }
    EmfWriter& Rectangle(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
    {
        record(43, {static_cast<std::uint32_t>(l), static_cast<std::uint32_t>(t), static_cast<std::uint32_t>(r),
                    static_cast<std::uint32_t>(b)});
        return *this;
    }
    EmfWriter& Ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
    {
        record(42, {static_cast<std::uint32_t>(l), static_cast<std::uint32_t>(t), static_cast<std::uint32_t>(r),
                    static_cast<std::uint32_t>(b)});
        return *this;
    }
    // Any record, for damaged files.
    EmfWriter& Raw(std::uint32_t type, const std::vector<std::uint32_t>& words)
    {
        record(type, words);
        return *this;
    }

    // The finished file: end record appended, byte and record counts set.
    std::vector<std::uint8_t> Finish()
    {
        std::vector<std::uint8_t> out = bytes_;
        auto put = [&out](std::size_t at, std::uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
        const std::uint32_t eof[5] = {14, 20, 0, 16, 20};
        for (std::uint32_t w : eof)
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
        put(48, static_cast<std::uint32_t>(out.size()));
        put(52, records_ + 1);
        return out;
    }

private:
    void u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void u16(std::uint16_t v)
    {
        bytes_.push_back(static_cast<std::uint8_t>(v));
        bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void record(std::uint32_t type, const std::vector<std::uint32_t>& words)
    {
        u32(type);
        u32(static_cast<std::uint32_t>(8 + 4 * words.size()));
        for (std::uint32_t w : words)
            u32(w);
        ++records_;
    }

    std::vector<std::uint8_t> bytes_;
    std::uint32_t records_ = 0;
};

} // namespace tapetra::test
