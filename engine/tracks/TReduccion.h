// Thinning a track out: the point reduction (TReduccion), which removes the flattest points and
// those of the shortest legs until a wanted number remains, and the conversion of a track into
// a route (Track_To_Route) whose points are the reduced track's.
#pragma once

#include <cstdint>
#include <vector>

class TMonitorProc;
class TRuta;
class TVolGPS;

// One candidate point of a reduction cycle.
struct TPuntReduce {
    int32_t indice = 0;       // index of the point in the track
    double giro = 0;          // absolute change of direction at the point, 0 to pi radians
    double tramo_medio = 0;   // mean length of the two legs that meet at the point, metres
    bool marcado = false;     // chosen for removal in this cycle
    bool protegido = false;   // may not be removed
    int32_t anterior = -1;    // position in the list of the previous index's candidate, or -1
    int32_t siguiente = -1;   // position of the next index's candidate, or -1
};

class TReduccion {
public:
    // A reduction of track (not owned), the points with attachments or segment data protected.
    explicit TReduccion(TVolGPS& track);

    // Reduces the track in place towards target points: near repeats go first, then cycles take
    // out the flattest points and those of the shortest legs, at most a quarter per pass, until
    // the target is reached or a cycle removes nothing. False (nothing else done) when the
    // track then has fewer than target or 3 points, or target is below 3.
    bool Reduce(int target);

private:
    // The candidates of points 1 to count - 2, in index order.
    void Candidatos();
    // Orders the candidates by key, largest first, then marks, walking that order from its end,
    // unprotected candidates with no marked neighbour until min(count / 4, count - target) are
    // marked; then deletes the marked points from the highest index.
    void Pasada(int target, double TPuntReduce::*key);

    TVolGPS& track;
    bool proteger = true;
    std::vector<TPuntReduce> candidatos;
};

// Fills route from track: with times invalid or lasting under 2 s a copy timed at 100 m/s from
// now is used; with wanted at least 1 a copy reduced to wanted points chooses the points that
// become the route points, named by their number ("Start" first, "End" last, a point with
// attachments after their description and with copies of them). Each route point takes the
// track's geometry up to the next as its leg polyline, except in mode 5, which keeps straight
// legs. The route's former points are deleted. The monitor is not used.
void Track_To_Route(const TVolGPS& track, TRuta& route, int mode, double wanted, TMonitorProc* monitor);
