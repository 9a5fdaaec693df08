// The single prompt slot: one question at a time, 250 ms between two dialogs, answers by prompt id.

import { describe, expect, it, vi } from 'vitest';
import { createDirtyDrawingPrompt, type PromptClock } from './promptSlot';

/** A clock the test moves by hand. */
function manualClock(): PromptClock & { advance(ms: number): void } {
  let now = 10_000;
  const timers = new Map<number, { at: number; run: () => void }>();
  let next = 0;
  return {
    now: () => now,
    setTimeout(run, ms) {
      next += 1;
      timers.set(next, { at: now + ms, run });
      return next;
    },
    clearTimeout: (handle) => void timers.delete(handle as number),
    advance(ms) {
      now += ms;
      for (const [id, timer] of [...timers]) {
        if (timer.at <= now) {
          timers.delete(id);
          timer.run();
        }
      }
    },
  };
}

describe('the prompt slot', () => {
  it('answers a question asked over another "cancel" at once, without a second dialog', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const slot = createDirtyDrawingPrompt(manualClock());
    const first = slot.askClose(['a'], { saveOffered: true });
    const shown = slot.getState().prompt!;
    expect(shown).toMatchObject({ id: 1, kind: 'close', drawingIds: ['a'], saveOffered: true });

    await expect(slot.askExit(['b'], { unsaveable: [] })).resolves.toBe('cancel');
    expect(slot.getState().prompt).toBe(shown);
    expect(warn).toHaveBeenCalledWith('dirtyDrawingPrompt: вопрос поверх вопроса — слот один; новый отклонён как «отмена»', {
      kind: 'exit',
      drawingIds: ['b'],
    });

    slot.answer(shown.id, 'save');
    await expect(first).resolves.toBe('save');
    warn.mockRestore();
  });

  it('shows a question asked right after a dialog closed only when 250 ms have passed', async () => {
    const clock = manualClock();
    const slot = createDirtyDrawingPrompt(clock);
    void slot.askClose(['a'], { saveOffered: true });
    slot.answer(1, 'discard');
    clock.advance(100);

    const replace = slot.askReplace('b', { saveOffered: false });
    expect(slot.getState().prompt).toBeNull();
    clock.advance(149);
    expect(slot.getState().prompt).toBeNull();
    clock.advance(1);
    expect(slot.getState().prompt).toMatchObject({ id: 2, kind: 'replace', drawingIds: ['b'], saveOffered: false });
    slot.answer(2, 'beside');
    await expect(replace).resolves.toBe('beside');
  });

  it('ignores an answer to another prompt and reads an answer foreign to the kind as "cancel"', async () => {
    const slot = createDirtyDrawingPrompt(manualClock());
    const exit = slot.askExit(['a', 'b'], { unsaveable: ['b'] });
    expect(slot.getState().prompt).toMatchObject({ kind: 'exit', saveOffered: true, unsaveableIds: ['b'] });
    slot.answer(7, 'save-all');
    expect(slot.getState().prompt).not.toBeNull();
    slot.answer(1, 'save');
    await expect(exit).resolves.toBe('cancel');
    expect(slot.getState().prompt).toBeNull();
  });

  it('dismissing cancels both the waiting and the shown prompt', async () => {
    const clock = manualClock();
    const slot = createDirtyDrawingPrompt(clock);
    const shown = slot.askClose(['a'], { saveOffered: true });
    slot.dismiss();
    await expect(shown).resolves.toBe('cancel');

    const waiting = slot.askClose(['b'], { saveOffered: true });
    slot.dismiss();
    await expect(waiting).resolves.toBe('cancel');
    clock.advance(1000);
    expect(slot.getState().prompt).toBeNull();
  });
});
