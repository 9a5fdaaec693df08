// The descriptions of elements that records carry: the full one (target, focused element), the
// short one of the element under the pointer, and the snapshot of toolbar and component state.

import { componentStateSummary, hasClickHandler } from './componentState';
import type { ElementIds } from './elementIds';
import { panelScope, segmentOf, toolbarSummary, type ProbeClasses } from './panelScope';

type Rect = [number, number, number, number];

interface ButtonDescription {
  readonly id: number;
  readonly disabled: boolean;
  readonly hasOnClick: boolean;
  readonly rect: Rect;
}

export interface ElementDescription {
  readonly id: number;
  readonly tag: string;
  readonly cls: string;
  readonly aria: string | null;
  readonly rect: Rect;
  readonly seg: string | null;
  readonly btn: ButtonDescription | null;
}

export interface PointElement {
  readonly id: number;
  readonly tag: string;
  readonly cls: string;
}

export interface Snapshot {
  readonly ui: string;
  readonly react: string;
}

export interface DescribeContext {
  readonly ids: ElementIds;
  readonly classes: ProbeClasses;
}

const tenth = (value: number) => Math.round(value * 10) / 10;

function rectOf(element: Element): Rect {
  const box = element.getBoundingClientRect();
  return [tenth(box.x), tenth(box.y), tenth(box.width), tenth(box.height)];
}

/** The class text (SVG elements keep theirs in the attribute), cut to `max` characters. */
function classText(element: Element, max: number): string {
  const raw: unknown = element.className;
  const text = typeof raw === 'string' ? raw : (element.getAttribute('class') ?? '');
  return text.slice(0, max);
}

function isElement(value: unknown): value is Element {
  return typeof Element !== 'undefined' && value instanceof Element;
}

export function describeElement(target: unknown, context: DescribeContext): ElementDescription | null {
  if (!isElement(target)) return null;
  const button = target.closest('button');
  return {
    id: context.ids.of(target),
    tag: target.tagName,
    cls: classText(target, 80),
    aria: target.getAttribute('aria-label'),
    rect: rectOf(target),
    seg: segmentOf(target, context.classes),
    btn:
      button === null
        ? null
        : { id: context.ids.of(button), disabled: button.disabled, hasOnClick: hasClickHandler(button), rect: rectOf(button) },
  };
}

/** The element at a client position; null without a position or when nothing is there. */
export function elementAtPoint(doc: Document, x: number, y: number, context: DescribeContext): PointElement | null {
  if (x === -1) return null;
  const found = typeof doc.elementFromPoint === 'function' ? doc.elementFromPoint(x, y) : null;
  if (found === null) return null;
  return { id: context.ids.of(found), tag: found.tagName, cls: classText(found, 50) };
}

/** The toolbar state of the target's panel scope and the component state around it. */
export function snapshotOf(target: unknown, doc: Document, classes: ProbeClasses): Snapshot {
  if (!isElement(target)) return { ui: toolbarSummary(doc, classes), react: '' };
  return { ui: toolbarSummary(panelScope(target, classes), classes), react: componentStateSummary(target) };
}
