// Small builders for the draft tests: annotations of each kind with a fixed style and clock.

import type { Annotation, AnnotationGeometry, AnnotationStyle } from '../annotations';

export const STYLE: AnnotationStyle = { colorToken: 'ink-dark', strokeWidth: 4, halo: true };

export function annotation(id: string, geometry: AnnotationGeometry, extra: Partial<Annotation> = {}): Annotation {
  return {
    id,
    drawingId: 'd-1',
    type: geometry.kind,
    geometry,
    style: STYLE,
    text: geometry.kind === 'text' ? 'hi' : null,
    z: 0,
    createdAt: 1,
    updatedAt: 1,
    deviceId: 'dev',
    localSeq: 0,
    isDeleted: false,
    ...extra,
  };
}

export const rect = (x: number, y: number, w: number, h: number): AnnotationGeometry => ({ kind: 'rect', x, y, w, h });
