import QtQuick
import Skarbo

// The phaser that fires once each time `trigger` changes. It takes no
// clicks and is not exposed to accessibility; with reduced motion it draws
// nothing.
Item {
    id: shot

    property int trigger: 0
    property bool reduceMotion: false
    // Seconds since the last trigger; at rest past the shot's end.
    property real elapsed: PhaserMath.duration
    readonly property bool firing: timeline.running
    readonly property var frame: PhaserMath.shot(width, height, elapsed)

    objectName: "phaserShot"
    // With reduced motion the layer is not drawn at all.
    visible: !reduceMotion
    enabled: false
    clip: true
    Accessible.ignored: true

    onReduceMotionChanged: {
        if (reduceMotion) {
            timeline.stop()
            elapsed = PhaserMath.duration
        }
    }

    onTriggerChanged: {
        if (reduceMotion)
            return
        timeline.restart()
    }

    NumberAnimation {
        id: timeline
        // Named so that a test can hold the shot at a chosen moment.
        objectName: "phaserTimeline"
        target: shot
        property: "elapsed"
        from: 0
        to: PhaserMath.duration
        duration: PhaserMath.duration * 1000
    }

    Item {
        id: phaser
        visible: shot.firing && shot.frame.opacity > 0
        opacity: shot.frame.opacity
        width: shot.frame.side
        height: shot.frame.side
        x: shot.frame.centreX - width / 2
        y: shot.frame.centreY - height / 2
        transform: [
            Matrix4x4 {
                matrix: shot.frame.tiltTransform
            },
            Rotation {
                origin.x: phaser.width / 2
                origin.y: phaser.height / 2
                angle: shot.frame.rotation
            }
        ]

        Image {
            anchors.fill: parent
            // Read when a shot starts: most of the time none is under way,
            // and the artwork is drawn only then.
            source: shot.firing ? "image://picture/images/Phaser.png" : ""
            smooth: true
            mipmap: true
        }

        Canvas {
            id: beam
            width: shot.frame.canvasWidth
            height: shot.frame.canvasHeight
            renderTarget: Canvas.Image
            renderStrategy: Canvas.Immediate
            onPaint: {
                const f = shot.frame
                const ctx = getContext("2d")
                ctx.reset()
                ctx.clearRect(0, 0, width, height)
                if (f.beamOpacity <= 0)
                    return
                ctx.lineCap = "round"
                ctx.lineJoin = "miter"
                ctx.miterLimit = 10
                const stroke = (color, lineWidth, blur) => {
                    ctx.save()
                    ctx.strokeStyle = color
                    ctx.lineWidth = lineWidth
                    ctx.shadowBlur = blur
                    ctx.shadowColor = blur > 0 ? color : "transparent"
                    ctx.beginPath()
                    ctx.moveTo(f.startX, f.startY)
                    ctx.lineTo(f.endX, f.endY)
                    ctx.stroke()
                    ctx.restore()
                }
                const red = Qt.rgba(1.0, 118 / 255, 72 / 255, f.beamOpacity)
                stroke(red, f.glowWidth, f.glowBlur)
                stroke(red, f.coreWidth, 0)
                stroke(Qt.rgba(1, 1, 1, f.beamOpacity), f.centreWidth, 0)
            }
            Connections {
                target: shot
                function onFrameChanged() {
                    if (phaser.visible)
                        beam.requestPaint()
                }
            }
        }
    }
}
