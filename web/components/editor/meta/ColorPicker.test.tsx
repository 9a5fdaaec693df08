// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, expect, it } from 'vitest';
import { i18n, initTextResource } from '../../../locales';
import { ColorNamesStoreProvider, type ColorDisplayNames, type ColorNamesStore } from '../../../stores/colors-store';
import { ColorPicker } from './ColorPicker';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
initTextResource();

let root: Root;
let container: HTMLElement;

beforeEach(() => {
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
});

afterEach(async () => {
  act(() => root.unmount());
  container.remove();
  await i18n.changeLanguage('ru');
});

/** A colour names store that only holds the given names. */
function namesStore(displayNames: ColorDisplayNames): ColorNamesStore {
  const state = { displayNames, isLoading: false, error: null };
  return {
    loadColorNames: async () => {},
    setName: async () => {},
    resetName: async () => {},
    getState: () => state,
    subscribe: () => () => {},
  };
}

it.each([
  ['ru', {}, 'Жёлтый'],
  ['en', {}, 'Yellow'],
  ['ru', { yellow: 'Солнце' }, 'Солнце'],
  ['en', { yellow: 'Sunny' }, 'Sunny'],
] as const)('in the %s interface with the names %j a swatch is called %s', async (language, names, shown) => {
  await i18n.changeLanguage(language);
  act(() =>
    root.render(
      <ColorNamesStoreProvider store={namesStore(names)}>
        <ColorPicker value="default" onPick={() => {}} />
      </ColorNamesStoreProvider>,
    ),
  );
  const swatch = container.querySelector('[data-color-key="yellow"]');
  expect(swatch?.getAttribute('data-tooltip')).toBe(shown);
  expect(swatch?.getAttribute('aria-label')).toBe(shown);
});
