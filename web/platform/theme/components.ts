// Default settings of the component library's controls. What props and variables cannot say
// (hover colours, the input ring) stands in components.css under the library's static classes.

import {
  ActionIcon,
  Autocomplete,
  Badge,
  Button,
  Checkbox,
  Combobox,
  Group,
  Input,
  Menu,
  Modal,
  MultiSelect,
  Popover,
  rem,
  SegmentedControl,
  Select,
  Switch,
  TagsInput,
  Tooltip,
  type MantineThemeComponents,
} from '@mantine/core';
import { RADII, SIZE_NAMES, type SizeName } from './tokens';

function sizeName(size: unknown, fallback: SizeName = 'sm'): SizeName | null {
  if (size === undefined) return fallback;
  return typeof size === 'string' && (SIZE_NAMES as readonly string[]).includes(size) ? (size as SizeName) : null;
}

export function componentDefaults(v: (name: string) => string): MantineThemeComponents {
  const controlHeight = (size: unknown) => {
    const name = sizeName(size);
    return name === null ? undefined : v(`control-h-${name}`);
  };
  const overlayDropdown = {
    backgroundColor: v('overlay-bg'),
    borderColor: v('overlay-border'),
  };
  const comboboxDefaults = { comboboxProps: { dropdownPadding: 4 } };

  return {
    Group: Group.extend({ defaultProps: { gap: 'xs' } }),
    Modal: Modal.extend({
      defaultProps: { centered: true, radius: rem(RADII.card), withCloseButton: false, lockScroll: false },
      // Dialogs sit on the same surface as menus and popovers, in every scheme.
      styles: { content: { backgroundColor: v('overlay-bg') }, header: { backgroundColor: v('overlay-bg') } },
    }),
    Menu: Menu.extend({
      defaultProps: { radius: rem(RADII.overlay), shadow: 'md' },
      styles: {
        dropdown: { ...overlayDropdown, padding: v('overlay-inset') },
        item: {
          fontSize: 'var(--mantine-font-size-md)',
          borderRadius: `calc(var(--popover-radius, ${rem(RADII.overlay)}) - ${v('overlay-inset')})`,
        },
      },
    }),
    Popover: Popover.extend({
      defaultProps: { radius: rem(RADII.overlay), shadow: 'md' },
      styles: { dropdown: overlayDropdown, arrow: overlayDropdown },
    }),
    Combobox: Combobox.extend({ defaultProps: { dropdownPadding: 4 } }),
    Select: Select.extend({ defaultProps: comboboxDefaults }),
    MultiSelect: MultiSelect.extend({ defaultProps: comboboxDefaults }),
    Autocomplete: Autocomplete.extend({ defaultProps: comboboxDefaults }),
    TagsInput: TagsInput.extend({ defaultProps: comboboxDefaults }),
    Tooltip: Tooltip.extend({
      defaultProps: { radius: rem(RADII.overlay) },
      vars: (_theme, props) =>
        props.color === undefined ? { tooltip: { '--tooltip-bg': v('overlay-bg'), '--tooltip-color': v('on-surface') } } : { tooltip: {} },
    }),
    Badge: Badge.extend({
      vars: (_theme, props) => {
        const name = sizeName(props.size, 'md');
        return { root: name === null ? {} : { '--badge-fz': `var(--mantine-font-size-${name})` } };
      },
    }),
    Checkbox: Checkbox.extend({ defaultProps: { color: 'primary.8' } }),
    Switch: Switch.extend({ defaultProps: { color: 'primary.8' } }),
    Button: Button.extend({
      vars: (_theme, props) => {
        const root: Record<string, string | undefined> = { '--button-height': controlHeight(props.size) };
        const filled = props.variant === undefined || props.variant === 'filled';
        // The destructive button keeps white text on its dark red (the error roles).
        if (filled && props.color === 'red') root['--button-color'] = 'var(--mantine-color-white)';
        if (filled && props.color === undefined) {
          root['--button-bg'] = 'var(--mantine-color-primary-8)';
          root['--button-hover'] = 'var(--mantine-color-primary-9)';
          root['--button-color'] = 'var(--mantine-color-white)';
          root['--button-bd'] = `${rem(1)} solid transparent`;
        }
        return { root };
      },
    }),
    Input: Input.extend({
      vars: (_theme, props) => ({ wrapper: { '--input-height': controlHeight(props.size) } }),
    }),
    ActionIcon: ActionIcon.extend({
      vars: (_theme, props) => ({ root: { '--ai-size': controlHeight(props.size) } }),
    }),
    SegmentedControl: SegmentedControl.extend({
      vars: () => ({ root: { '--sc-shadow': 'none' } }),
    }),
  };
}
