#include "widgets/GrowToText.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace {

// The limits that the form gave one dimension, and those that let a text of the needed size fit.
struct Limits {
    int minimum;
    int maximum;

    Limits For(int needed) const
    {
        // A minimum above the maximum wins in Qt: the larger of the two is the size that the text must fit.
        if (needed > std::max(minimum, maximum))
            return { needed, needed };
        return { std::max(minimum, needed), maximum };
    }
};

// Measures its control from the limits the form gave it, so that a size measured while the control was laid out
// for the moment (narrower, say) does not stay.
class TextMeasure : public QObject {
public:
    explicit TextMeasure(QWidget& control)
        : QObject(&control)
        , control_(control)
        , width_ { control.minimumWidth(), control.maximumWidth() }
        , height_ { control.minimumHeight(), control.maximumHeight() }
    {
        control.installEventFilter(this);
    }

    void Measure()
    {
        // A container needs what its layout needs; a set minimum size would hide that from the layout around it.
        if (QLayout* layout = control_.layout()) {
            const QSize needed = layout->totalMinimumSize();
            // Wrapped texts need a height that only their width tells.
            const int height = layout->hasHeightForWidth()
                ? std::max(needed.height(), layout->totalHeightForWidth(control_.width()))
                : needed.height();
            Apply(width_.For(needed.width()), height_.For(height));
        } else if (control_.hasHeightForWidth()) {
            Apply(width_, height_.For(control_.heightForWidth(control_.width())));
        } else {
            Apply(width_.For(control_.sizeHint().width()), height_);
        }
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::StyleChange:
        case QEvent::FontChange:
        // A child has changed size.
        case QEvent::LayoutRequest:
        // A wrapped text has its width now.
        case QEvent::Resize:
            Measure();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Apply(const Limits& width, const Limits& height)
    {
        const QSize minimum(width.minimum, height.minimum);
        const QSize maximum(width.maximum, height.maximum);
        if (control_.minimumSize() != minimum)
            control_.setMinimumSize(minimum);
        if (control_.maximumSize() != maximum)
            control_.setMaximumSize(maximum);
    }

    QWidget& control_;
    const Limits width_;
    const Limits height_;
};

} // namespace

void GrowToText(QWidget& control)
{
    (new TextMeasure(control))->Measure();
}
