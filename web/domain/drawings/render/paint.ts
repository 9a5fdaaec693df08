// Draws a scene's shapes on a surface in order, each halo beneath its stroke.

import { TEXT_FONT_FAMILY } from '../annotations';
import type { CanvasSurface } from './canvasServices';
import type { SceneShape } from './scene';

function textFont(fontSize: number): string {
  return `${fontSize}px ${TEXT_FONT_FAMILY}`;
}

function paintShape(surface: CanvasSurface, shape: SceneShape): void {
  switch (shape.kind) {
    case 'rect': {
      const { x, y, width, height } = shape.bounds;
      if (shape.halo !== null) surface.strokeRect(x, y, width, height, shape.halo);
      surface.strokeRect(x, y, width, height, shape.stroke);
      return;
    }
    case 'ellipse': {
      const { x, y, width, height } = shape.bounds;
      const [cx, cy, rx, ry] = [x + width / 2, y + height / 2, Math.abs(width) / 2, Math.abs(height) / 2];
      if (shape.halo !== null) surface.strokeEllipse(cx, cy, rx, ry, shape.halo);
      surface.strokeEllipse(cx, cy, rx, ry, shape.stroke);
      return;
    }
    case 'line':
      if (shape.halo !== null) surface.strokeLine(shape.x1, shape.y1, shape.x2, shape.y2, shape.halo);
      surface.strokeLine(shape.x1, shape.y1, shape.x2, shape.y2, shape.stroke);
      return;
    case 'arrow':
      if (shape.halo !== null) {
        surface.strokeLine(shape.x1, shape.y1, shape.x2, shape.y2, shape.halo);
        surface.fillPolygon(shape.headPoints, shape.halo.color);
        surface.strokePolygon(shape.headPoints, { ...shape.halo, cap: 'butt', join: 'round' });
      }
      surface.strokeLine(shape.x1, shape.y1, shape.x2, shape.y2, shape.stroke);
      surface.fillPolygon(shape.headPoints, shape.stroke.color);
      return;
    case 'freehand':
      if (shape.points.length < 2) return;
      if (shape.halo !== null) surface.strokePolyline(shape.points, { ...shape.halo, cap: 'round', join: 'round' });
      surface.strokePolyline(shape.points, { ...shape.stroke, cap: 'round', join: 'round' });
      return;
    case 'text': {
      const font = textFont(shape.fontSize);
      const lines = shape.lines.map((line) => ({ text: line.text === '' ? ' ' : line.text, y: shape.baselineY + line.dy }));
      if (shape.halo !== null) {
        for (const line of lines)
          surface.strokeText(line.text, shape.x, line.y, { font, color: shape.halo.color, width: shape.halo.width });
      }
      for (const line of lines) surface.fillText(line.text, shape.x, line.y, { font, color: shape.color });
      return;
    }
  }
}

export function paintShapes(surface: CanvasSurface, shapes: readonly SceneShape[]): void {
  for (const shape of shapes) paintShape(surface, shape);
}
