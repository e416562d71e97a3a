/*
 * Keeps a train's recent route as a chain of directed spans, extended at the head by forward moves
 * and at the tail by backward ones. Network moves deliver their stretches in crossed_, which are
 * then joined onto spans_, while length_ is kept equal to the sum of the span lengths. The chain
 * is never empty, so its front and back can be read without a check. Looking up a point behind the
 * head uses only this chain, not the network.
 */
#include "packages/rail/track/track_path.h"

#include <algorithm>

#include "packages/rail/track/track_network.h"

namespace ts {

TrackPath::TrackPath(double maxHistory) : maxHistory_(std::max(maxHistory, 0.0)) {
    spans_.push_back({});
}

void TrackPath::reset(const TrackNetwork& network, TrackLocation head) {
    head.direction = head.direction < 0 ? -1 : 1;
    if (const TrackPiece* p = network.piece(head.piece)) {
        head.s = std::clamp(head.s, 0.0, p->length());
    }
    head_ = head;
    spans_.assign(1, TrackSpan{head.piece, head.s, head.s, head.direction});
    // Must be zeroed before extendTail, which adds each stretch it lays.
    length_ = 0;
    extendTail(network, maxHistory_);
}

void TrackPath::append(const TrackSpan& span) {
    TrackSpan& last = spans_.back();
    if (last.piece == span.piece && last.direction == span.direction && last.toS == span.fromS) {
        last.toS = span.toS;
    } else {
        spans_.push_back(span);
    }
    length_ += span.length();
}

void TrackPath::extendTail(const TrackNetwork& network, double distance) {
    if (distance <= 0) return;
    const TrackSpan& first = spans_.front();
    crossed_.clear();
    network.move({first.piece, first.fromS, first.direction}, -distance, &crossed_);
    // The stretches run backward from the tail; turn each round and put it in front.
    for (const TrackSpan& b : crossed_) {
        // A stretch run from 30 to 10 with direction -1 becomes 10 to 30 with direction 1, and
        // merges with a front span that starts at 30.
        const TrackSpan span{b.piece, b.toS, b.fromS, -b.direction};
        TrackSpan& front = spans_.front();
        if (front.piece == span.piece && front.direction == span.direction &&
            front.fromS == span.toS) {
            front.fromS = span.fromS;
        } else {
            spans_.push_front(span);
        }
        length_ += span.length();
    }
}

void TrackPath::trimTail() {
    double excess = length_ - maxHistory_;
    // With a limit of 100 and spans of 30, 50 and 60, the excess is 40: the 30 is dropped and 10
    // is cut from the 50.
    while (excess > 0 && spans_.size() > 1 && spans_.front().length() <= excess) {
        excess -= spans_.front().length();
        length_ -= spans_.front().length();
        spans_.pop_front();
    }
    if (excess > 0) {
        TrackSpan& front = spans_.front();
        const double cut = std::min(excess, front.length());
        front.fromS += front.direction * cut;
        length_ -= cut;
    }
}

double TrackPath::retractHead(double distance) {
    while (distance > 0) {
        TrackSpan& last = spans_.back();
        const double len = last.length();
        // The last remaining span is shortened, even to zero length, but not removed.
        if (distance < len || spans_.size() == 1) {
            const double back = std::min(distance, len);
            last.toS -= last.direction * back;
            length_ -= back;
            distance -= back;
            break;
        }
        distance -= len;
        length_ -= len;
        spans_.pop_back();
    }
    const TrackSpan& last = spans_.back();
    head_ = {last.piece, last.toS, last.direction};
    return distance;
}

TrackMove TrackPath::advance(const TrackNetwork& network, double distance) {
    if (distance >= 0) {
        crossed_.clear();
        const TrackMove result = network.move(head_, distance, &crossed_);
        for (const TrackSpan& span : crossed_) append(span);
        head_ = result.location;
        trimTail();
        return result;
    }
    // The tail grows before the head retreats, so there is route to retrace even when little or no
    // history is kept.
    extendTail(network, -distance);
    const double missing = retractHead(-distance);
    trimTail();
    // Asked for -30 with 10 missing, the distance reported is -20.
    return {head_, distance + missing, missing > 0};
}

TrackLocation TrackPath::locationBehind(double distance) const {
    double remaining = std::max(distance, 0.0);
    for (auto it = spans_.rbegin(); it != spans_.rend(); ++it) {
        const double len = it->length();
        if (remaining <= len)
            return {it->piece, it->toS - it->direction * remaining, it->direction};
        remaining -= len;
    }
    const TrackSpan& first = spans_.front();
    return {first.piece, first.fromS, first.direction};
}

}  // namespace ts
