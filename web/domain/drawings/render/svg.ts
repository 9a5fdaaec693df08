// The SVG export of a drawing: its annotations only, on a transparent ground (no backdrop, no
// fill), one element per line, each halo before its stroke.

import { TEXT_FONT_FAMILY, TEXT_LINE_HEIGHT, type Point } from '../annotations';
import { buildDrawingScene, type Paint, type RenderOptions, type SceneAnnotation, type SceneDrawing, type SceneShape } from './scene';
import { escapeXmlText, svgNumber } from './svgText';

const SVG_NS = 'http://www.w3.org/2000/svg';

type Attrs = readonly (readonly [string, string | number])[];

function element(name: string, attrs: Attrs, content?: string): string {
  const written = attrs.map(([key, value]) => ` ${key}="${typeof value === 'number' ? svgNumber(value) : value}"`).join('');
  return content === undefined ? `<${name}${written}/>` : `<${name}${written}>${content}</${name}>`;
}

const pointList = (points: readonly Point[]): string => points.map(([x, y]) => `${svgNumber(x)},${svgNumber(y)}`).join(' ');

function shapeElements(shape: SceneShape): string[] {
  const layers = (draw: (paint: Paint, isHalo: boolean) => string[]): string[] =>
    shape.kind === 'text' ? [] : [...(shape.halo === null ? [] : draw(shape.halo, true)), ...draw(shape.stroke, false)];
  switch (shape.kind) {
    case 'rect': {
      const b = shape.bounds;
      return layers((paint) => [
        element('rect', [
          ['x', b.x],
          ['y', b.y],
          ['width', b.width],
          ['height', b.height],
          ['fill', 'none'],
          ['stroke', paint.color],
          ['stroke-width', paint.width],
        ]),
      ]);
    }
    case 'ellipse': {
      const b = shape.bounds;
      return layers((paint) => [
        element('ellipse', [
          ['cx', b.x + b.width / 2],
          ['cy', b.y + b.height / 2],
          ['rx', Math.abs(b.width) / 2],
          ['ry', Math.abs(b.height) / 2],
          ['fill', 'none'],
          ['stroke', paint.color],
          ['stroke-width', paint.width],
        ]),
      ]);
    }
    case 'line':
    case 'arrow': {
      const line = (paint: Paint): string =>
        element('line', [
          ['x1', shape.x1],
          ['y1', shape.y1],
          ['x2', shape.x2],
          ['y2', shape.y2],
          ['stroke', paint.color],
          ['stroke-width', paint.width],
        ]);
      if (shape.kind === 'line') return layers((paint) => [line(paint)]);
      const headPoints = pointList(shape.headPoints);
      const head = (paint: Paint, isHalo: boolean): string =>
        element('polygon', [
          ['points', headPoints],
          ['fill', paint.color],
          ['stroke', paint.color],
          ['stroke-linejoin', 'round'],
          ['stroke-width', isHalo ? paint.width : 1],
        ]);
      return layers((paint, isHalo) => [line(paint), head(paint, isHalo)]);
    }
    case 'freehand': {
      const points = pointList(shape.points);
      return layers((paint) => [
        element('polyline', [
          ['points', points],
          ['fill', 'none'],
          ['stroke', paint.color],
          ['stroke-width', paint.width],
          ['stroke-linecap', 'round'],
          ['stroke-linejoin', 'round'],
        ]),
      ]);
    }
    case 'text': {
      const attrs: (readonly [string, string | number])[] = [
        ['x', shape.x],
        ['y', shape.baselineY],
        ['fill', shape.color],
      ];
      if (shape.halo !== null) attrs.push(['stroke', shape.halo.color], ['stroke-width', shape.halo.width], ['paint-order', 'stroke']);
      attrs.push(['style', `font: ${svgNumber(shape.fontSize)}px ${TEXT_FONT_FAMILY}; white-space: pre`]);
      const spans = shape.lines
        .map((line, i) => {
          const text = escapeXmlText(line.text);
          return element(
            'tspan',
            [
              ['x', shape.x],
              ['dy', i === 0 ? 0 : shape.fontSize * TEXT_LINE_HEIGHT],
            ],
            text === '' ? ' ' : text,
          );
        })
        .join('');
      return [element('text', attrs, spans)];
    }
  }
}

/** The SVG text of a drawing's annotations, lines joined by "\n". */
export function drawingSvg(drawing: SceneDrawing, annotations: readonly SceneAnnotation[], options: RenderOptions): string {
  const scene = buildDrawingScene(drawing, annotations, options);
  const w = svgNumber(scene.width);
  const h = svgNumber(scene.height);
  const lines = [`<svg xmlns="${SVG_NS}" viewBox="0 0 ${w} ${h}" width="${w}" height="${h}">`];
  for (const shape of scene.shapes) for (const line of shapeElements(shape)) lines.push(`  ${line}`);
  lines.push('</svg>');
  return lines.join('\n');
}
