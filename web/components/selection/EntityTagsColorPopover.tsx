import { FocusTrap, Paper, Portal, UnstyledButton } from '@mantine/core';
import { useCallback, useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { COLOR_KEYS, type ColorKey } from '../../domain/colors/colorKeys';
import { reportFailure } from '../../platform/notifications';
import { useColorDisplayName } from '../../stores/colors-store';
import { useCloseOnScroll } from '../menus';
import type { ActionEntityKind } from '../../domain/selection';
import { EntityTagsPanel } from './EntityTagsPanel';
import './selection.css';
import { tooltipProps } from '../../platform/theme';

/** The press point and the card or row under it (focus goes back there on close). */
export interface TagsColorAnchor {
  readonly x: number;
  readonly y: number;
  readonly element: HTMLElement | null;
}

export interface TagsColorTarget {
  readonly kind: ActionEntityKind;
  readonly entityId: string;
  readonly mode: 'tags' | 'color';
  readonly color: ColorKey;
  readonly anchor: TagsColorAnchor;
  readonly writeColor: (color: ColorKey) => Promise<void>;
}

export interface EntityTagsColorPopoverProps {
  readonly target: TagsColorTarget | null;
  readonly onClose: () => void;
}

function focusBack(element: HTMLElement | null): void {
  if (element === null || !element.isConnected) return;
  const focusable = element.matches('[tabindex], button, a, input')
    ? element
    : element.querySelector<HTMLElement>('[tabindex], button, a, input');
  focusable?.focus();
}

/** The tags or the colour of one entity, at the press point. */
export function EntityTagsColorPopover({ target, onClose }: EntityTagsColorPopoverProps) {
  const { t } = useTranslation();
  const nameOf = useColorDisplayName();
  const anchorRef = useRef<HTMLElement | null>(null);
  anchorRef.current = target?.anchor.element ?? null;
  const close = useCallback(() => {
    onClose();
    focusBack(anchorRef.current);
  }, [onClose]);
  useCloseOnScroll(target === null ? () => {} : close);

  useEffect(() => {
    if (target === null) return undefined;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.stopPropagation();
      event.preventDefault();
      close();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [target, close]);

  useEffect(() => {
    if (target === null) return undefined;
    const onDown = (event: PointerEvent) => {
      if (event.target instanceof Element && event.target.closest('[data-entity-tags-color-popover]') !== null) return;
      close();
    };
    window.addEventListener('pointerdown', onDown, true);
    return () => window.removeEventListener('pointerdown', onDown, true);
  }, [target, close]);

  if (target === null) return null;
  const choose = (color: ColorKey) => {
    close();
    target.writeColor(color).catch((err: unknown) => reportFailure(t, '[tags-color] colour write failed', 'actions.colorFailedTitle', err));
  };
  return (
    <Portal>
      <FocusTrap active>
        <Paper
          shadow="md"
          p="xs"
          withBorder
          role="dialog"
          aria-label={t(target.mode === 'tags' ? 'actions.editTags' : 'actions.editColor')}
          className="tagsColorPopover"
          style={{ left: target.anchor.x, top: target.anchor.y }}
          data-entity-tags-color-popover=""
        >
          {target.mode === 'tags' ? (
            <EntityTagsPanel kind={target.kind} entityId={target.entityId} />
          ) : (
            <div className="colorSwatches">
              {COLOR_KEYS.map((key) => (
                <UnstyledButton
                  key={key}
                  {...tooltipProps(nameOf(key))}
                  aria-label={nameOf(key)}
                  aria-pressed={key === target.color}
                  data-autofocus={key === target.color || undefined}
                  className={`colorSwatch noteColor-${key}`}
                  data-color-swatch={key}
                  onClick={() => choose(key)}
                />
              ))}
            </div>
          )}
        </Paper>
      </FocusTrap>
    </Portal>
  );
}
