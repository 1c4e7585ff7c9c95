#pragma once

// The game's slides on plain data, built on the rule of one step: the selection, the marker's
// place, Tab's walk over the pieces, clicks, moves nested in the pauses of others, absorption
// and the win, with its own count of pauses. test_pushrules plays the same input on the real
// board and on this, and compares them pause by pause. It takes the rule of one step as given
// (another test holds the rule to a model of its own); what it checks is the board's machinery
// around it: the weak links, the cell index, the events, the marker.

#include "steprule.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class TSlideModel {
public:
    struct TPiece {
        char Kind; // 'B', 'D' or 'W'
        int X, Y, ColorIndex;
    };

    // The pieces in the level file's order, on a board of columns 0..AMaxX and rows 0..AMaxY.
    TSlideModel(std::vector<TPiece> APieces, int AMaxX, int AMaxY, int AMaxSlides)
        : FPieces(std::move(APieces)), FExtent{AMaxX, AMaxY}, FMaxSlides(AMaxSlides) {
        for (std::size_t i = 0; i < FPieces.size(); ++i)
            FIds.push_back(int(i));
    }

    // Called in every pause, with its number from 1, as the board's pause counter calls it.
    std::function<void(int pause)> OnPause;

    const std::vector<TPiece>& Pieces() const { return FPieces; }
    // The selected ball's index in Pieces(), or -1.
    int Selected() const { return FSelected; }
    bool MarkerShown() const { return FShown && FSelected >= 0; }
    TStepCell MarkerCell() const { return FMarker; }
    int Pauses() const { return FPauses; }
    int Wins() const { return FWins; }
    int Balls() const {
        int balls = 0;
        for (const TPiece& piece : FPieces)
            balls += piece.Kind == 'B';
        return balls;
    }

    void Select(int AIndex) {
        FSelected = AIndex;
        FShown = AIndex >= 0;
        UpdatePosition();
    }
    void SelectNext(bool ABackwards) {
        const int n = int(FPieces.size());
        for (int i = 0; i < n; ++i) {
            const int k = ((ABackwards ? FSelected - 1 - i : FSelected + 1 + i) % n + n) % n;
            if (FPieces[std::size_t(k)].Kind == 'B') {
                Select(k);
                return;
            }
        }
    }
    // A click on the cell's centre: the marker takes it where it is shown; a ball is selected.
    void Click(TStepCell ACell) {
        if (MarkerShown() && FMarker == ACell)
            return;
        const int at = IndexAt(ACell.X, ACell.Y);
        if (at >= 0 && FPieces[std::size_t(at)].Kind == 'B')
            Select(at);
    }

    void Move(TDirection ADirection) {
        if (FSelected < 0 || !CanEnter(FSelected, ADirection))
            return;
        if (int(FSlides.size()) >= FMaxSlides)
            return;
        FSlides.push_back({Id(FSelected), ADirection, false});
        if (ADirection == dUp)
            FShown = false;
        Slide(FSlides.size() - 1);
        FSlides.pop_back();
        UpdatePosition();
    }

private:
    struct TSlide {
        int Ball; // the ball's id, which its index in FPieces is not once a piece has gone
        TDirection Direction;
        bool Overtaken;
    };

    int Id(int AIndex) const { return FIds[std::size_t(AIndex)]; }
    int IndexOf(int AId) const {
        for (std::size_t i = 0; i < FIds.size(); ++i)
            if (FIds[i] == AId)
                return int(i);
        return -1;
    }
    int IndexAt(int AX, int AY) const {
        for (std::size_t i = 0; i < FPieces.size(); ++i)
            if (FPieces[i].X == AX && FPieces[i].Y == AY)
                return int(i);
        return -1;
    }
    TCellContent ContentAt(int AX, int AY) const {
        const int at = IndexAt(AX, AY);
        if (at < 0)
            return {};
        const TPiece& piece = FPieces[std::size_t(at)];
        const TCellHolds holds = piece.Kind == 'B'   ? TCellHolds::Ball
                                 : piece.Kind == 'D' ? TCellHolds::Door
                                                     : TCellHolds::Wall;
        return {holds, piece.ColorIndex};
    }
    // The neighbour with no bounds test: beyond the edge lies no piece.
    bool CanEnter(int AIndex, TDirection ADirection) const {
        const TPiece& ball = FPieces[std::size_t(AIndex)];
        return Enters(Meet(ball.ColorIndex,
                           ContentAt(ball.X + StepX(ADirection), ball.Y + StepY(ADirection))));
    }
    bool InFront(int AIndex, TDirection ADirection, int AX, int AY) const {
        const TPiece& ball = FPieces[std::size_t(AIndex)];
        return ball.X + StepX(ADirection) == AX && ball.Y + StepY(ADirection) == AY;
    }
    void UpdatePosition() {
        if (FSelected < 0)
            return;
        FMarker = {FPieces[std::size_t(FSelected)].X, FPieces[std::size_t(FSelected)].Y};
        FShown = true;
    }
    void Remove(int AIndex) {
        const int selected = FSelected >= 0 ? Id(FSelected) : -1;
        FPieces.erase(FPieces.begin() + AIndex);
        FIds.erase(FIds.begin() + AIndex);
        FSelected = selected >= 0 ? IndexOf(selected) : -1;
    }

    void Slide(std::size_t ASlide) {
        const TSlide slide = FSlides[ASlide];
        const TPiece& ball = FPieces[std::size_t(IndexOf(slide.Ball))];
        const bool along = slide.Direction == dLeft || slide.Direction == dRight;
        const int step = StepX(slide.Direction) + StepY(slide.Direction);
        const int last = step < 0 ? 0 : along ? FExtent.MaxX : FExtent.MaxY;
        for (int at = (along ? ball.X : ball.Y) + step; step < 0 ? at >= last : at <= last;
             at += step) {
            const TPiece& now = FPieces[std::size_t(IndexOf(slide.Ball))];
            if (!StepTo(ASlide, along ? at : now.X, along ? now.Y : at))
                break;
        }
    }

    bool StepTo(std::size_t ASlide, int AX, int AY) {
        const TSlide slide = FSlides[ASlide];
        int ball = IndexOf(slide.Ball);
        if (ball < 0 || slide.Overtaken || !InFront(ball, slide.Direction, AX, AY))
            return false;
        TPiece& piece = FPieces[std::size_t(ball)];
        const TStepResult result =
            StepFrom(piece.ColorIndex, {piece.X, piece.Y}, slide.Direction, FExtent,
                     [this](int x, int y) { return ContentAt(x, y); });
        const bool free = result == TStepResult::Free;
        int door = -1;
        if (free) {
            piece.X = AX;
            piece.Y = AY;
            for (std::size_t around = 0; around < ASlide; ++around)
                if (FSlides[around].Ball == slide.Ball &&
                    SameLine(FSlides[around].Direction, slide.Direction))
                    FSlides[around].Overtaken = true;
        } else if (result == TStepResult::Absorbed) {
            door = Id(IndexAt(AX, AY));
        }
        ++FPauses;
        if (OnPause)
            OnPause(FPauses);
        ball = IndexOf(slide.Ball);
        if (ball < 0 || FSlides[ASlide].Overtaken)
            return false;
        const int doorAt = door >= 0 ? IndexOf(door) : -1;
        if (doorAt >= 0 && InFront(ball, slide.Direction, FPieces[std::size_t(doorAt)].X,
                                   FPieces[std::size_t(doorAt)].Y)) {
            if (FSelected == ball)
                FShown = false;
            Remove(ball);
            if (Balls() == 0)
                ++FWins;
        }
        return free;
    }

    std::vector<TPiece> FPieces;
    std::vector<int> FIds; // each piece's id, its index in the level file
    TBoardExtent FExtent;
    int FMaxSlides;
    int FSelected = -1;
    bool FShown = false;
    TStepCell FMarker;
    std::vector<TSlide> FSlides; // the slides under way, the outermost first
    int FPauses = 0;
    int FWins = 0;
};
