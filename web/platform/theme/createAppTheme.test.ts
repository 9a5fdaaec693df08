import { describe, expect, it } from 'vitest';
import { mix, primaryScale } from './colour';
import { createAppTheme } from './createAppTheme';

describe('primary scale', () => {
  it('steps the light base towards white and black', () => {
    expect(primaryScale('#5b5bd6')).toEqual([
      '#f2f2fc',
      '#e5e5f8',
      '#cbcbf2',
      '#b0b0eb',
      '#9393e4',
      '#7575dd',
      '#5b5bd6',
      '#5050bc',
      '#4545a3',
      '#3a3a89',
    ]);
  });

  it.each<[string, string, number, string]>([
    ['#5b5bd6', '#000000', 0.24, '#4545a3'], // filled button, light
    ['#8b8bf0', '#000000', 0.24, '#6a6ab6'], // filled button, dark
    ['#000000', '#ffffff', 0.5, '#808080'], // 127.5 rounds half up
  ])('mix(%s, %s, %d) = %s', (a, b, t, out) => {
    expect(mix(a, b, t)).toBe(out);
  });
});

describe('createAppTheme', () => {
  const { mantineTheme, cssVariablesResolver, highContrastCss } = createAppTheme({ cssVarPrefix: 'kelpa' });
  const resolved = cssVariablesResolver(mantineTheme as never);

  it.each<['light' | 'dark', string, string]>([
    ['light', '--kelpa-surface', '#f4f3f7'],
    ['dark', '--kelpa-surface', '#131316'],
    ['light', '--kelpa-on-surface-variant', '#625f6c'],
    ['dark', '--mantine-color-red-filled', 'var(--kelpa-error-filled)'],
    ['light', '--mantine-color-dimmed', 'var(--kelpa-on-surface-variant)'],
    ['dark', '--kelpa-card-plum', '#462448'],
    ['light', '--kelpa-scrollbar-thumb', '#dcd9e3'],
    ['dark', '--kelpa-elevation-overlay', '0 4px 8px rgba(0, 0, 0, 0.28), 0 0 2px rgba(0, 0, 0, 0.24)'],
    ['light', '--mantine-color-default-border', 'var(--kelpa-control-edge)'],
  ])('%s %s is %s', (scheme, property, value) => {
    expect((resolved[scheme] as Record<string, string>)[property]).toBe(value);
  });

  it('publishes no property for the primary role and the shared sizes once', () => {
    expect((resolved.light as Record<string, string>)['--kelpa-primary']).toBeUndefined();
    expect(resolved.variables['--kelpa-control-edge']).toBe('var(--kelpa-control-border-soft)');
    expect(resolved.variables['--kelpa-md-h1-font-size']).toBe('24px');
    expect(resolved.variables['--kelpa-radius-chip']).toBe('999px');
    expect(resolved.variables['--kelpa-list-row-radius']).toBe('var(--kelpa-radius-card)');
  });

  it('uses the dark base for the primary colour in the dark scheme', () => {
    expect(mantineTheme.colors?.['primaryDark']?.[8]).toBe('#6a6ab6');
    expect(mantineTheme.colors?.['primaryLight']?.[8]).toBe('#4545a3');
    expect(mantineTheme.primaryShade).toEqual({ light: 8, dark: 4 });
  });

  it('strengthens the control edge and the focus ring for high contrast', () => {
    expect(highContrastCss).toContain('@media (prefers-contrast: more)');
    expect(highContrastCss).toContain('[data-contrast="more"]');
    expect(highContrastCss).toContain('--kelpa-control-edge: var(--kelpa-control-border); --kelpa-control-focus-ring: 3px;');
  });

  it('takes another prefix and overrides', () => {
    const other = createAppTheme({ cssVarPrefix: 'x', rolesLight: { surface: '#000001' }, scrollbarSize: 12 });
    const vars = other.cssVariablesResolver(other.mantineTheme as never);
    expect(vars.light['--x-surface']).toBe('#000001');
    expect(vars.variables['--x-scrollbar-size']).toBe('12px');
  });
});
