#pragma once

#include <array>
#include <cstddef>

// Sounding notes as (MIDI channel, note) pairs, oldest first, in fixed storage so the audio
// thread never allocates. The sequencer keeps at most a handful of notes sounding, so the
// capacity is never reached in practice; if it were, the oldest entry would be overwritten.
class ActiveNoteList
{
public:
    struct Note
    {
        int channel = 1;
        int note = 0;
    };

    static constexpr int capacity = 256;
    static_assert ((capacity & (capacity - 1)) == 0, "positions wrap by masking");

    bool isEmpty() const         { return count == 0; }
    int size() const             { return count; }

    void append (int channel, int note)
    {
        if (count == capacity)
            removeOldest();

        items[(size_t) ((head + count) & (capacity - 1))] = { channel, note };
        ++count;
    }

    Note oldest() const          { return items[(size_t) head]; }

    void removeOldest()
    {
        if (count == 0)
            return;

        head = (head + 1) & (capacity - 1);
        --count;
    }

    // Removes the oldest entry of this channel and note, if there is one. Notes end at their own
    // gate ends, so a newer note can end before an older one.
    void remove (int channel, int note)
    {
        for (int k = 0; k < count; ++k)
        {
            if (const auto n = (*this)[k]; n.channel == channel && n.note == note)
            {
                for (int m = k; m > 0; --m)
                    items[(size_t) ((head + m) & (capacity - 1))] = items[(size_t) ((head + m - 1) & (capacity - 1))];
                removeOldest();
                return;
            }
        }
    }

    void clear()                 { head = 0; count = 0; }

    Note operator[] (int indexFromOldest) const { return items[(size_t) ((head + indexFromOldest) & (capacity - 1))]; }

private:
    std::array<Note, capacity> items {};
    int head = 0;
    int count = 0;
};
