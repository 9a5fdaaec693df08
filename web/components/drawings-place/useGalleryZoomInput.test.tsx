// @vitest-environment jsdom
// Zoom input over the gallery: Ctrl+wheel deltas summed per animation frame with the remainder
// carried, the zoom keys, and the cases that must leave the step alone.
import { act, cleanup, render } from '@testing-library/react';
import { useRef, useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { GalleryZoom } from '../../domain/drawings-gallery';
import { useGalleryZoomInput } from './useGalleryZoomInput';

let frames: FrameRequestCallback[];
const steps: GalleryZoom[] = [];

function Probe({ initial, active = true }: { readonly initial: GalleryZoom; readonly active?: boolean }) {
  const ref = useRef<HTMLDivElement | null>(null);
  const [step, setStep] = useState(initial);
  const input = useGalleryZoomInput(ref, active, step, (next) => {
    steps.push(next);
    setStep(next);
  });
  return (
    <div ref={ref} data-probe={step} onKeyDown={input.onKeyDown} tabIndex={0}>
      <input data-field />
    </div>
  );
}

beforeEach(() => {
  frames = [];
  steps.length = 0;
  vi.stubGlobal('requestAnimationFrame', (cb: FrameRequestCallback) => frames.push(cb));
  vi.stubGlobal('cancelAnimationFrame', () => {});
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const probe = () => document.querySelector<HTMLElement>('[data-probe]')!;

function wheel(deltaY: number, ctrlKey = true): WheelEvent {
  const event = new WheelEvent('wheel', { deltaY, ctrlKey, bubbles: true, cancelable: true });
  act(() => {
    probe().dispatchEvent(event);
  });
  return event;
}

function runFrame(): void {
  const pending = frames.splice(0);
  act(() => pending.forEach((cb) => cb(0)));
}

function press(target: Element, key: string, init: KeyboardEventInit = { ctrlKey: true }): KeyboardEvent {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...init });
  act(() => {
    target.dispatchEvent(event);
  });
  return event;
}

describe('Ctrl+wheel over the gallery', () => {
  it('applies five -30 px events of one frame as one step larger and carries the rest', () => {
    render(<Probe initial="medium" />);
    const events = [1, 2, 3, 4, 5].map(() => wheel(-30));
    expect(events.every((e) => e.defaultPrevented)).toBe(true);
    expect(frames).toHaveLength(1);
    runFrame();
    expect(steps).toEqual(['large']);
    // -50 carried; +60 drops it and moves nothing.
    wheel(60);
    runFrame();
    expect(steps).toEqual(['large']);
    // 60 carried plus 60 makes one step smaller.
    wheel(60);
    runFrame();
    expect(steps).toEqual(['large', 'medium']);
  });

  it('leaves a wheel without Ctrl to the scroll, and does nothing outside gallery mode', () => {
    const { rerender } = render(<Probe initial="medium" />);
    expect(wheel(-300, false).defaultPrevented).toBe(false);
    expect(frames).toHaveLength(0);
    rerender(<Probe initial="medium" active={false} />);
    expect(wheel(-300).defaultPrevented).toBe(false);
    expect(steps).toEqual([]);
  });
});

describe('zoom keys inside the view', () => {
  it('steps with Ctrl+= and Ctrl+-, returns with Ctrl+0, and stores nothing at the ends', () => {
    render(<Probe initial="medium" />);
    expect(press(probe(), '=').defaultPrevented).toBe(true);
    expect(press(probe(), '+').defaultPrevented).toBe(true);
    press(probe(), '0');
    press(probe(), '-');
    press(probe(), '_');
    expect(steps).toEqual(['large', 'medium', 'small']);
  });

  it('ignores presses from a text field, with Alt, or without Ctrl', () => {
    render(<Probe initial="medium" />);
    expect(press(document.querySelector('[data-field]')!, '=').defaultPrevented).toBe(false);
    expect(press(probe(), '=', { ctrlKey: true, altKey: true }).defaultPrevented).toBe(false);
    expect(press(probe(), '=', {}).defaultPrevented).toBe(false);
    expect(steps).toEqual([]);
  });
});
