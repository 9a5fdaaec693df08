import { Menu } from '@mantine/core';
import { useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon, tooltipProps } from '../../../platform/theme';
import { holdKeysFromPress } from '../heldKeys';
import { IconButton } from '../IconButton';
import { GLYPHS } from '../icons';
import { headerRowAt, type HeaderAction, type HeaderActionGroups } from './headerActions';
import { panelHeaderLayoutStep, type HeaderShape, type HeaderStep } from './panelHeaderLayoutStep';

export interface PanelHeaderProps {
  readonly actions: HeaderActionGroups;
  /**
   * The segmented control of the panel's views: drawn with all segments, or only the kept ones
   * from step 2; `items` are the same views as overflow-menu choices (notes only).
   */
  readonly segmented?: {
    readonly render: (truncated: boolean) => ReactNode;
    readonly full: number;
    readonly truncated: number;
    readonly items?: readonly HeaderAction[];
  } | null;
  /** The header of the active group, when there are several groups. */
  readonly active: boolean;
  /** The narrow layout's way back to the list (from step 1). */
  readonly backToList?: (() => void) | null;
  /** Shown instead of the header row (the bulk bar while tasks are selected). */
  readonly replacement?: ReactNode;
  /** A state of the panel's entity the header tells of (text not stored yet), or null. */
  readonly mark?: PanelMark | null;
}

/** A quiet mark before the panel actions: a glyph and a few words (the glyph alone when narrow). */
export interface PanelMark {
  readonly glyph: number;
  /** The few words, also its accessible name. */
  readonly label: string;
  /** Its tooltip: what the state means. */
  readonly hint: string;
  readonly testId: string;
}

function Mark({ mark, short }: { readonly mark: PanelMark; readonly short: boolean }) {
  return (
    <span
      className="panelHeaderMark"
      role="status"
      aria-label={mark.label}
      aria-description={mark.hint}
      data-testid={mark.testId}
      data-short={short || undefined}
      {...tooltipProps(mark.hint, 'bottom')}
    >
      <Icon codePoint={mark.glyph} size="md" />
      {!short && <span className="panelHeaderMarkWords">{mark.label}</span>}
    </span>
  );
}

function ActionButton({ action }: { readonly action: HeaderAction }) {
  return (
    <IconButton
      label={action.label}
      glyph={action.glyph}
      onClick={action.onSelect}
      onPointerDown={action.movesFocus ? (event) => holdKeysFromPress(event) : undefined}
      active={action.active}
      filled={action.filled ?? action.active}
      disabled={action.disabled}
      color={action.danger ? 'red' : undefined}
      testId={`panel-action-${action.key}`}
    />
  );
}

/**
 * The header of a note or drawing panel: its actions, which fold into an overflow menu step by step as the
 * header gets narrow.
 */
export function PanelHeader({ actions, segmented = null, active, backToList = null, replacement = null, mark = null }: PanelHeaderProps) {
  const { t } = useTranslation();
  const ref = useRef<HTMLElement | null>(null);
  const [width, setWidth] = useState<number | null>(null);
  useLayoutEffect(() => {
    const element = ref.current;
    if (element === null) return;
    // Measured before the first paint, so the header does not jump from step 0.
    const style = getComputedStyle(element);
    const initial = element.getBoundingClientRect().width - (parseFloat(style.paddingLeft) || 0) - (parseFloat(style.paddingRight) || 0);
    if (initial > 0) setWidth(initial);
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver((entries) => {
      const entry = entries[entries.length - 1];
      if (entry !== undefined && entry.contentRect.width > 0) setWidth(entry.contentRect.width);
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  const shape: HeaderShape = {
    leftActions: actions.left.length,
    moves: actions.moves.length,
    navigation: actions.navigation.length,
    panelActions: actions.panel.length,
    segments: segmented === null ? null : { full: segmented.full, truncated: segmented.truncated },
    mark: mark !== null,
  };
  const step: HeaderStep = width === null ? 0 : panelHeaderLayoutStep(width, shape);
  const row = headerRowAt(step, actions, segmented?.items ?? []);

  if (replacement !== null)
    return (
      <header ref={ref} className="panelHeader editorPanelHeader" data-header-step={step} data-active={active || undefined}>
        {replacement}
      </header>
    );
  return (
    <header ref={ref} className="panelHeader editorPanelHeader" data-header-step={step} data-active={active || undefined}>
      <div className="panelHeaderLeft">
        {row.overflow.length > 0 && (
          <Menu width={240} position="bottom-start" shadow="md" withinPortal>
            <Menu.Target>
              <IconButton label={t('actions.more')} glyph={GLYPHS.moreHoriz} testId="panel-overflow" />
            </Menu.Target>
            <Menu.Dropdown>
              {row.overflow.map((entry, i) =>
                entry === 'divider' ? (
                  <Menu.Divider key={`divider-${i}`} />
                ) : (
                  <Menu.Item
                    key={entry.key}
                    leftSection={<Icon codePoint={entry.glyph} size="md" filled={entry.filled ?? entry.active} />}
                    color={entry.danger ? 'red' : undefined}
                    disabled={entry.disabled}
                    onClick={entry.onSelect}
                    onPointerDown={entry.movesFocus ? (event) => holdKeysFromPress(event) : undefined}
                    rightSection={entry.checked ? <Icon codePoint={GLYPHS.check} size="sm" /> : undefined}
                    aria-checked={entry.checked}
                  >
                    {entry.label}
                  </Menu.Item>
                ),
              )}
            </Menu.Dropdown>
          </Menu>
        )}
        {step >= 1 && backToList !== null && (
          <IconButton label={t('narrowShelf.backToList')} glyph={GLYPHS.arrowBack} onClick={backToList} />
        )}
        {row.left.map((action) => (
          <ActionButton key={action.key} action={action} />
        ))}
      </div>
      {segmented !== null && <div className="panelHeaderSegments">{segmented.render(step >= 2)}</div>}
      <div className="panelHeaderSpacer" />
      {mark !== null && <Mark mark={mark} short={step >= 2} />}
      <div className="panelHeaderRight">
        {row.right.map((action) => (
          <ActionButton key={action.key} action={action} />
        ))}
      </div>
    </header>
  );
}
